#!/usr/bin/env bash
# Installs the Debian packages the benchmarks need beyond the project's build
# (idempotent; apt-get as root or through sudo). The project's own build packages
# come from tools/dev.sh deps.
set -euo pipefail

packages=(
  libtiff-tools   # tiffinfo: checks the page count of each corpus file; tiff2pdf, tiffcp: export anchors
  img2pdf         # the other PDF anchor of the export rows
  poppler-utils   # pdfimages: what the export rows' PDFs hold
  imagemagick     # convert: synthetic page content
  libvips-tools   # vips, vipsthumbnail: the tiled page and the anchor thumbnailer
  libgdk-pixbuf2.0-bin  # gdk-pixbuf-thumbnailer: the file manager's usual thumbnailer
  libbenchmark-dev
  hyperfine
  time            # /usr/bin/time -f %M: peak resident memory
  xvfb xauth      # the window path, once the desktop viewer exists
  evince          # the peer of the Page Down rows (bench/damage_flip.py)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
