#!/bin/sh
# Starts the CUPS scheduler (when it is not running) with a cups-pdf queue "PDF", so that
# printing tests have a real spooler to print to. Run as root. The machine's default printer is
# left as it was: the tests name their queue through LPDEST (tests/CMakeLists.txt).
# Printed PDFs land in the folder printed on the last line (cups-pdf's "Out" setting).
#   ci-cups-setup.sh            the scheduler and the queue
#   ci-cups-setup.sh scheduler  the scheduler only: a stopped scheduler tells no default printer,
#                               so the set-up starts it before it reads the default
set -eu

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
    mkdir -p /run/cups /var/spool/cups /var/cache/cups /var/log/cups
    cupsd
    i=0
    until running; do
        i=$((i + 1))
        [ "$i" -gt 100 ] && { echo "cupsd did not start" >&2; exit 1; }
        sleep 0.1
    done
fi
[ "${1:-}" = scheduler ] && exit 0

if ! lpstat -p PDF >/dev/null 2>&1; then
    ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    [ -f "$ppd" ] || ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
    lpadmin -p PDF -v cups-pdf:/ -E -P "$ppd"
fi
cupsenable PDF 2>/dev/null || true
cupsaccept PDF 2>/dev/null || true

# Where cups-pdf writes: ${HOME} in its "Out" line is the home of the job's owner.
out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
[ -n "$out" ] || out=/var/spool/cups-pdf/ANONYMOUS
echo "cups-pdf output: $out"
