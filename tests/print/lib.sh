# What the printing tests share; sourced, not run. They print on the queue that
# tools/print-queue.sh sets up: `queue` names it, `out` is where cups-pdf
# writes this user's PDFs.

fail() {
  echo "FAILED: $*"
  exit 1
}

# require_poppler: pdfinfo and pdftoppm, which read what the queue wrote.
require_poppler() {
  for tool in pdfinfo pdftoppm; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/dev.sh deps installs it)"
  done
}

# clear_queue_output: the queue's folder emptied of PDFs, so the next one there is ours.
clear_queue_output() {
  mkdir -p "$out" 2>/dev/null || true
  rm -f "$out"/*.pdf 2>/dev/null || true
}

# take_printed_pdf DEST: waits (two minutes at most) until the queue has no job
# left and its PDF is there, and copies it to DEST.
take_printed_pdf() {
  local pdf=""
  for _ in $(seq 1 240); do
    if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
      pdf="$(ls -t "$out"/*.pdf 2>/dev/null | head -n 1 || true)"
      [ -n "$pdf" ] && break
    fi
    sleep 0.5
  done
  [ -n "$pdf" ] || fail "the queue wrote no PDF into $out"
  cp "$pdf" "$1"
  echo "ok: the queue wrote $pdf"
}

# pdf_pages PDF: its page count.
pdf_pages() {
  pdfinfo "$1" | awk '/^Pages:/ {print $2}'
}
