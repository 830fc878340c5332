// A Qt plugin of another program's interface.
#include "marker.h"

#include <QObject>
#include <QtPlugin>

[[maybe_unused]] static const int ran = NoteThatCodeRan("other_iid_module");

class OtherModule : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.OtherInterface/1")
};

#include "other_iid_module.moc"
