#include "common/log/classLog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    talvo::oLog().log(QStringLiteral("Rostavia started"), talvo::LogLevel::Info, QStringLiteral("[modMain]Main"));
    return 0;
}
