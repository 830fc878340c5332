// A plugin module: writes the application path it was given into baza/temp/good_module.txt.
#include "extensions/module_interface.h"

#include <QFile>
#include <QObject>

class GoodModule : public QObject, public vendaro::VendaroModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VendaroModule_iid)
    Q_INTERFACES(vendaro::VendaroModule)
public:
    void loadModule(const QString& appPath) override
    {
        QFile f(appPath + QStringLiteral("baza/temp/good_module.txt"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(appPath.toUtf8() + '\n');
    }
};

#include "good_module.moc"
