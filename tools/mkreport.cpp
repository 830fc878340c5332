// mkreport OUT.ods BASIC.bas [A1 text]: a report module, a workbook whose document Basic
// holds the module's LoadModule.
#include "ods_basic.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: mkreport OUT.ods BASIC.bas [A1 text]\n");
        return 2;
    }
    QFile source(args[2]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkreport: cannot read %s\n", qPrintable(args[2]));
        return 1;
    }
    const QString basic = QString::fromUtf8(source.readAll());
    if (!vendaro::tools::WriteOdsWithBasic(args[1], basic, args.size() > 3 ? args[3] : QString())) {
        std::fprintf(stderr, "mkreport: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
