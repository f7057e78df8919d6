#include "rostavia/mainwindow/dlgSelectServer.h"
#include "rostavia/mainwindow/frmMain.h"
#include "rostavia/startup/mdlMain.h"
#include "server/embedded/EmbeddedDriver.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Servers of the embedded network are reached like any other from here on.
    talvo::server::registerEmbeddedDriver();
    talvo::rostavia::installServerDialogAsPicker();
    talvo::rostavia::installMainWindow();
    talvo::rostavia::Main();
    return app.exec();
}
