#!/usr/bin/env bash
# A real print queue to test printing against: makes sure a CUPS scheduler runs
# and has a queue of Debian's cups-pdf driver, which writes every job it takes
# as a PDF file.
#   tools/print-queue.sh [QUEUE]    (default TavikViewPDF)
# Prints, as shell variables, the queue's name and the folder its PDFs land in
# for the user running this:
#   queue=TavikViewPDF
#   out=/var/spool/tavikview-pdf/root
# Starting the scheduler and adding the queue need root: through systemd where
# it runs, otherwise cupsd is started directly (a container has no systemd).
# Exits 77 when CUPS cannot be had here: not installed, or not running and not
# ours to start.
set -euo pipefail

queue="${1:-TavikViewPDF}"
# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for a queue whose device is
# cups-pdf:/NAME, so this queue's settings leave the default queue's alone.
instance=tavikview
conf="/etc/cups/cups-pdf-$instance.conf"
spool=/var/spool/tavikview-pdf
user="$(id -un)"

unavailable() {
  echo "print-queue: $*" >&2
  exit 77
}

for tool in lpstat lpadmin lpinfo cupsd; do
  command -v "$tool" >/dev/null 2>&1 || unavailable "$tool is not installed (tools/dev.sh deps installs CUPS)"
done
[ -e /usr/lib/cups/backend/cups-pdf ] || unavailable "the cups-pdf backend is not installed"

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

if ! running; then
  [ "$(id -u)" -eq 0 ] || unavailable "the CUPS scheduler is not running, and only root may start it"
  if [ -d /run/systemd/system ] && command -v systemctl >/dev/null 2>&1; then
    systemctl start cups.service >/dev/null 2>&1 || true
  fi
  # Without systemd (or where it did not start it): the scheduler on its own,
  # which puts itself in the background, with the folder of its local socket
  # made first as Debian's init script makes it.
  if ! running; then
    mkdir -p /run/cups/certs
    cupsd >/dev/null 2>&1 || true
  fi
  for _ in $(seq 1 50); do
    running && break
    sleep 0.2
  done
  running || unavailable "the CUPS scheduler does not start"
fi

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  [ "$(id -u)" -eq 0 ] || unavailable "queue $queue is missing, and only root may add it"
  model="$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_opt\.ppd/ {print $1; exit}')"
  [ -n "$model" ] || unavailable "the cups-pdf driver is not installed"
  mkdir -p "$spool"
  chmod 1777 "$spool"
  # Out: one folder per user, which cups-pdf makes (as root, when the user is
  # root too: its jobs land in the root folder like any other user's).
  # AnonDirName: jobs of unknown users (from another machine), apart.
  cat >"$conf" <<CONF
Out $spool/\${USER}
AnonDirName $spool/ANONYMOUS
Label 0
CONF
  # lpadmin warns that printer drivers are deprecated; the queue works all the same.
  lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -m "$model" \
    -D "TavikView test printer (PDF files in $spool)" 2>/dev/null
  lpstat -p "$queue" >/dev/null 2>&1 || unavailable "queue $queue could not be added"
fi

echo "queue=$queue"
echo "out=$spool/$user"
