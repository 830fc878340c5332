#pragma once
// Internal to the spreadsheet layer: the UNO side of the supervisor.
#include <QString>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

namespace vendaro::office::detail {

namespace css = com::sun::star;
using rtl::OUString;

// The remote context and desktop of a running office, started on demand; null when the
// office cannot be had.
css::uno::Reference<css::uno::XComponentContext> Context();
css::uno::Reference<css::frame::XDesktop2> Desktop();
// Which start of the office the references above belong to.
int Generation();
// After a failed call: finds out whether the office died, so the next use restarts it.
void NoteFailure();

// Brackets calls to the office for the watchdog. Nests; the outermost one is timed.
class CallGuard {
public:
    CallGuard();
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;
};

inline OUString ToOU(const QString& s)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
inline QString ToQ(const OUString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}
// file:// URL of a local path (absolute or relative to the working folder).
OUString FileUrl(const QString& path);

} // namespace vendaro::office::detail
