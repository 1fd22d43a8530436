/*
 * Builds ICC profiles in memory with Little CMS and returns each as its saved bytes: an RGB
 * profile with a D65 white, fixed primaries and one gamma for all channels; a grey profile of
 * gamma 1.8 on D50; and a CMYK output profile whose only colour table is sampled from a modelled
 * press. Saved serialises a profile handle and closes it, so each builder hands its profile to
 * Saved and must not touch the handle afterwards.
 */
#include "tests/colour/test_profiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

namespace tavik::testing {
namespace {

// Asks Little CMS twice: first with no buffer to learn the size, then to fill a buffer of that
// size. A failure is reported but not fatal, and the profile is closed either way.
Bytes Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  EXPECT_TRUE(cmsSaveProfileToMem(profile, nullptr, &size));
  Bytes bytes(size);
  EXPECT_TRUE(cmsSaveProfileToMem(profile, bytes.data(), &size));
  cmsCloseProfile(profile);
  return bytes;
}

// A CMYK output profile whose table (CMYK to Lab, 9 points an axis) is sampled
// from a simple press: inks with dot gain, rich black, colours as sRGB.
int SamplePress(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
  double ink[4];
  // Dot gain: coverage is raised to the power 0.8, so 50% ink prints as about 57%.
  for (int i = 0; i < 4; ++i) ink[i] = std::pow(in[i] / 65535.0, 0.8);
  // Full black keeps only 0.1 of every channel, which darkens the colour inks too (rich black).
  const double keep = 1.0 - 0.9 * ink[3];
  double rgb[3];
  // Each of C, M and Y removes up to 95% of its own RGB channel: full cyan with no black leaves
  // red at 0.05.
  for (int i = 0; i < 3; ++i) rgb[i] = (1.0 - 0.95 * ink[i]) * keep;
  cmsCIELab lab;
  // The cargo is the sRGB-to-Lab transform, so the RGB above is read as sRGB and stored as encoded
  // Lab. Returning 1 keeps the sampling going.
  cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
  cmsFloat2LabEncoded(out, &lab);
  return 1;
}

}  // namespace

Bytes AdobeRgbProfile() {
  cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  // 563/256 is 2.19921875.
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  Bytes bytes = Saved(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsFreeToneCurve(gamma);
  return bytes;
}

Bytes Grey18Profile() {
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
  Bytes bytes = Saved(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
  cmsFreeToneCurve(gamma);
  return bytes;
}

Bytes CmykProfile() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
  // 9 grid points on each of 4 inputs gives 9^4 = 6561 samples, each with 3 Lab outputs.
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
  cmsStageSampleCLut16bit(table, SamplePress, toLab, 0);
  // Stored as A curves, table, B curves (the curves do nothing).
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  cmsPipelineInsertStage(pipeline, cmsAT_END, table);
  cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
  // The white point is D50, the same as the Lab connection space.
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipelineFree(pipeline);
  // The transform is needed only while the table is sampled.
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return Saved(profile);
}

}  // namespace tavik::testing
