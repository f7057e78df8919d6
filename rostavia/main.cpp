#include "common/localize/Localize.h"
#include "common/log/classLog.h"
#include "common/splash/frmSplash.h"

#include <QApplication>
#include <QTimer>

namespace {

constexpr qint16 splashSeconds = 3;
constexpr int retrievingData = 1060;

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    talvo::oLog().enterProc(QStringLiteral("[modMain]Main"));
    talvo::InitalizeLanguages();
    talvo::splash().splashOn(talvo::myLoadString(retrievingData), splashSeconds);
    // Until the main window is there, the run ends when the start-up splash has gone.
    QTimer::singleShot(splashSeconds * 1000 + 100, &app, &QCoreApplication::quit);
    const int exitCode = app.exec();
    talvo::oLog().exitProc(QStringLiteral("[modMain]Main"));
    return exitCode;
}
