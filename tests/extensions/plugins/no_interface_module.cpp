// Names the module interface's IID in its metadata but does not implement it.
#include "extensions/module_interface.h"
#include "marker.h"

#include <QObject>

[[maybe_unused]] static const int ran = NoteThatCodeRan("no_interface_module");

class NoInterface : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VendaroModule_iid)
};

#include "no_interface_module.moc"
