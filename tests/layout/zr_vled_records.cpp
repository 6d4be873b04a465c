/*
 * Pins the sizes and offsets of the font, clock and virtual LED records, where the larger ones
 * contain the smaller.
 */
#include "layout/layout_check.h"

KV_SIZE(ZRLEDFontInfo, 68);
KV_OFFSET(ZRLEDFontInfo, udwReferFontGap, 36);
KV_OFFSET(ZRDigitalClockInfo, dwMultiLineMode, 44);
KV_OFFSET(ZRDigitalClockInfo, stFontInfo, 48);
KV_SIZE(ZRDigitalClockInfo, 372);
KV_SIZE(ZRAnalogClockScaleInfo, 272);
KV_SIZE(ZRAnalogClockHandleInfo, 264);
KV_OFFSET(ZRAnalogClockInfo, stMinuteScaleInfo, 276);
KV_OFFSET(ZRAnalogClockInfo, stSecondHandInfo, 1076);
KV_OFFSET(ZRAnalogClockInfo, dwShowDate, 1340);
KV_SIZE(ZRAnalogClockInfo, 1600);
KV_OFFSET(ZRClockStyle, udwLanguage, 260);
// stDigitalClock starts at 268 and takes 372 bytes, so stAnalogClock follows at 640, and its 1600
// bytes end at 2240.
KV_OFFSET(ZRClockStyle, stDigitalClock, 268);
KV_OFFSET(ZRClockStyle, stAnalogClock, 640);
KV_OFFSET(ZRClockStyle, udwBackgroundTransparency, 2240);
KV_OFFSET(ZRClockStyle, byRes, 2248);
KV_SIZE(ZRClockStyle, 2776);
KV_OFFSET(ZRVirtualLEDInfo, udwBackgroundTransparency, 32);
KV_OFFSET(ZRVirtualLEDInfo, stFontInfo, 56);
// szContent has 1024 bytes, from 124 to 1148.
KV_OFFSET(ZRVirtualLEDInfo, szContent, 124);
KV_OFFSET(ZRVirtualLEDInfo, pstClockStyle, 1148);
KV_SIZE(ZRVirtualLEDInfo, 1180);
KV_SIZE(ZRLEDIndex, 8);
KV_SIZE(ZRVirtualLEDLayout, 16);
KV_SIZE(ZRVirtualLEDBackground, 8);
