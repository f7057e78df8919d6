#include "common/localize/CaptionLoader.h"

#include <QMetaMethod>
#include <QWidget>

namespace talvo {

bool runCaptionLoader(QWidget& window, const QString& suffix)
{
    QByteArray className = window.metaObject()->className();
    // "talvo::rostavia::dlgSearch" gives "dlgSearch".
    className = className.mid(className.lastIndexOf(':') + 1);
    const QByteArray signature = className + suffix.toLatin1() + "()";
    const int index = window.metaObject()->indexOfMethod(signature.constData());
    return index >= 0 && window.metaObject()->method(index).invoke(&window);
}

} // namespace talvo
