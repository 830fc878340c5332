#pragma once
// What a plugin module (the "Внешние модули" group, a shared library in
// baza/macros/ActiveX/) offers: a Qt plugin whose metadata names this interface's IID and
// whose instance implements it. The runner calls loadModule once with the application folder
// (with a trailing "/") and never unloads the library.
//
//   class Calc : public QObject, public vendaro::VendaroModule {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID VendaroModule_iid)
//       Q_INTERFACES(vendaro::VendaroModule)
//   public:
//       void loadModule(const QString& appPath) override;
//   };
#include <QString>
#include <QtPlugin>

namespace vendaro {

class VendaroModule {
public:
    virtual ~VendaroModule() = default;
    virtual void loadModule(const QString& appPath) = 0;
};

} // namespace vendaro

#define VendaroModule_iid "org.vendaro.Module/1"
Q_DECLARE_INTERFACE(vendaro::VendaroModule, VendaroModule_iid)
