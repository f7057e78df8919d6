#include "common/localize/CaptionLoader.h"

#include <QMetaMethod>
#include <QWidget>

namespace talvo {

namespace {

// The index of the window's caption loader among its methods; -1 when it has none.
int captionLoaderIndex(const QWidget& window, const QString& suffix)
{
    QByteArray className = window.metaObject()->className();
    // "talvo::rostavia::dlgSearch" gives "dlgSearch".
    className = className.mid(className.lastIndexOf(':') + 1);
    const QByteArray signature = className + suffix.toLatin1() + "()";
    return window.metaObject()->indexOfMethod(signature.constData());
}

} // namespace

bool runCaptionLoader(QWidget& window, const QString& suffix)
{
    const int index = captionLoaderIndex(window, suffix);
    return index >= 0 && window.metaObject()->method(index).invoke(&window);
}

bool hasCaptionLoader(const QWidget& window, const QString& suffix)
{
    return captionLoaderIndex(window, suffix) >= 0;
}

} // namespace talvo
