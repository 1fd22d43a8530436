/* The libtiff floor: the least work any viewer must do to show a page.
 *   tavik-tiff-floor FILE [PAGE...]     (pages count from 1; default 1)
 * Opens the file and, for each page given in turn, selects it and decodes each of
 * its strips or tiles into one reused buffer, with no colour conversion, scaling
 * or output. Several pages stand for a viewer that must show page 1 at start-up
 * before it can go to another. The time and memory of this program are what the
 * viewer's figures are compared with. */
#include <stdio.h>
#include <stdlib.h>
#include <tiffio.h>

/* Decodes every strip or tile of the current page; 0 when all decoded. */
static int decode_page(TIFF* tif) {
  const int tiled = TIFFIsTiled(tif);
  const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
  const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  void* buffer = size > 0 ? _TIFFmalloc(size) : NULL;
  if (buffer == NULL) return 1;
  int failed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, i, buffer, size)
                               : TIFFReadEncodedStrip(tif, i, buffer, size);
    if (got < 0) failed = 1;
  }
  _TIFFfree(buffer);
  return failed;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: tavik-tiff-floor FILE [PAGE...]\n");
    return 2;
  }
  TIFF* tif = TIFFOpen(argv[1], "r");
  if (tif == NULL) return 1;
  int failed = 0;
  for (int i = argc > 2 ? 2 : 1; i < argc && !failed; ++i) {
    const long page = i == 1 ? 1 : strtol(argv[i], NULL, 10);
    if (page < 1 || page > 65535) {
      fprintf(stderr, "tavik-tiff-floor: bad page %s\n", argv[i]);
      TIFFClose(tif);
      return 2;
    }
    failed = !TIFFSetDirectory(tif, (tdir_t)(page - 1)) || decode_page(tif);
  }
  TIFFClose(tif);
  return failed;
}
