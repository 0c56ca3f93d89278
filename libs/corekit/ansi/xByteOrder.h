#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Conversion between the processor's byte order and the framework's standard
// byte order of portable files, which is big-endian. The two functions of a
// pair do the same thing. The first call records the processor's order in
// glb->byteOrder (2: little-endian); values are swapped while it reads 2.

#include <cstdint>

uint32_t XULONG_FromProcToStd(uint32_t value);
uint32_t XULONG_FromStdToProc(uint32_t value);
uint16_t XUWORD_FromProcToStd(uint16_t value);
uint16_t XUWORD_FromStdToProc(uint16_t value);
float XFLOAT_FromProcToStd(float value);
float XFLOAT_FromStdToProc(float value);
double XDOUBLE_FromProcToStd(double value);
double XDOUBLE_FromStdToProc(double value);

COREKIT_PUBLIC_END
