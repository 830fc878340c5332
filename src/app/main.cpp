#include "shell/main_window.h"
#include "shell/program.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Vendaro"));
    vendaro::Program program;
    vendaro::Main window;
    program.main = &window;
    window.show();
    return app.exec();
}
