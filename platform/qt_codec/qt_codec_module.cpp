// The Qt image codec as a loadable module: programs that read other formats
// only now and then (tavikview-render) load it when a file is not a TIFF, so
// that a TIFF never pays for starting Qt. The module carries its own copy of the
// platform layer and shows nothing but this entry point.
#include "platform/image/codec_factory.h"
#include "platform/qt_codec/qt_image_codec.h"

extern "C" __attribute__((visibility("default"))) tavik::CodecFactoryFunction*
TavikQtCodecFactory() {
  return &tavik::OpenQtImageCodec;
}
