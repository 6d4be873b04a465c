/*
 * Pins the byte sizes and member offsets of the playback, key, thermal and event records; adding,
 * removing or reordering a member in one of them changes these figures.
 */
#include "layout/layout_check.h"

KV_SIZE(PointInfo, 8);
KV_SIZE(TargetTagInfo, 12);
KV_SIZE(GpuAbleState, 32);
KV_SIZE(PlayMemInfo, 12);
// After the 4 bytes ahead of astMemInfo, 384 remain, which is 32 entries of 12 bytes.
KV_SIZE(PlayMemTable, 388);
KV_OFFSET(PlayMemTable, astMemInfo, 4);
KV_SIZE(RsaKeyInfo, 1188);
KV_OFFSET(RsaKeyInfo, szModulus, 8);
KV_OFFSET(RsaKeyInfo, szPublicExponent, 268);
KV_OFFSET(RsaKeyInfo, szPrivateExponent, 528);
KV_OFFSET(RsaKeyInfo, szExponent2, 1056);
KV_SIZE(StatusSupportInfo, 8);
KV_SIZE(PosCfgInfo, 28);
KV_SIZE(TempeParam, 4);
KV_SIZE(ThermalParam, 20);

KV_SIZE(EventRecordParam, 40);
KV_OFFSET(EventRecordParam, pudwChannels, 4);
KV_OFFSET(EventRecordParam, udwRecordType, 8);
KV_OFFSET(EventRecordParam, tBeginTime, 16);
KV_OFFSET(EventRecordParam, tEndTime, 24);
KV_OFFSET(EventRecordParam, udwLimit, 32);
KV_OFFSET(EventRecordParam, udwPage, 36);
KV_SIZE(EventRecordInfo, 272);
KV_OFFSET(EventRecordInfo, szReserve, 16);
