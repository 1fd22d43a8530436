/* The libtiff floor: the least work any viewer must do to show a page.
 *   tavik-tiff-floor FILE [PAGE]     (PAGE counts from 1; default 1)
 * Opens the file, selects the page and decodes each of its strips or tiles into
 * one reused buffer, with no colour conversion, scaling or output. The time and
 * memory of this program are what the viewer's figures are compared with. */
#include <stdio.h>
#include <stdlib.h>
#include <tiffio.h>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: tavik-tiff-floor FILE [PAGE]\n");
    return 2;
  }
  const long page = argc == 3 ? strtol(argv[2], NULL, 10) : 1;
  if (page < 1 || page > 65535) {
    fprintf(stderr, "tavik-tiff-floor: bad page %s\n", argv[2]);
    return 2;
  }
  TIFF* tif = TIFFOpen(argv[1], "r");
  if (tif == NULL) return 1;
  if (!TIFFSetDirectory(tif, (tdir_t)(page - 1))) {
    TIFFClose(tif);
    return 1;
  }

  const int tiled = TIFFIsTiled(tif);
  const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
  const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  void* buffer = size > 0 ? _TIFFmalloc(size) : NULL;
  if (buffer == NULL) {
    TIFFClose(tif);
    return 1;
  }
  int failed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, i, buffer, size)
                               : TIFFReadEncodedStrip(tif, i, buffer, size);
    if (got < 0) failed = 1;
  }
  _TIFFfree(buffer);
  TIFFClose(tif);
  return failed;
}
