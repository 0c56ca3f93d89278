#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process colour tables of the 16-bit screens (alpha, shade, shadow and
// clamp tables in the globals) and the conversions between the recorded
// 16-bit screen layout, 8-bit channels and 5-5-5 values.
//
// A 5-5-5 value is (r5 << 10) | (g5 << 5) | b5 with levels 0..31.
// The programs call Set16Bit with the screen mode's layout, then
// PreCalcShade and PreCalcShade24, and DeleteShade at the end.

#include <cstdint>

// Records the 16-bit layout (loss = 8 - channel bits) and builds
// glb->colour555Table. 0 without a message when the table cannot be had.
short Set16Bit(long redShift, long redLoss, long greenShift, long greenLoss, long blueShift, long blueLoss);
// Builds the alpha, shade and shadow tables once per process.
long PreCalcShade();
void PreCalcShade24();
// Each 5-5-5 level divided by divisor, truncated.
void CalcShadow(float divisor);
// Frees the alpha table and the 5-5-5 table.
void DeleteShade();

// Conversions through the layout recorded by Set16Bit.
void xNativeToRGB(uint16_t word, uint8_t* r, uint8_t* g, uint8_t* b);
uint16_t xRGBToNative(uint8_t r, uint8_t g, uint8_t b);
uint16_t xRGBTo555(uint8_t r, uint8_t g, uint8_t b);
uint16_t xNativeTo555(uint16_t word);

COREKIT_PUBLIC_END
