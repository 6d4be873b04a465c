// The readers of pushed smart events over whatever a device may post: every
// reader runs on the same text; every entry a count names is there (the
// walk reads each one), texts stay terminated, and what a reader allocates
// is freed with the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/media/ovra_event_records.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

// Passes one text to a series of parsers, each filling a fresh record, and then walks that record
// by its own counts. The run template holds the common order of parse, touch and free, while the
// lambdas given to it know the shape of each record. The structured alarm fills two records at
// once and is handled by hand at the end. Failures show as an abort when a count, pointer or
// terminator breaks a rule, or as a bad memory access while an entry is read.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

namespace {

// Volatile, so the compiler must keep the reads that feed it. The sum itself means nothing and may
// wrap.
volatile uint32_t g_udwSink = 0;

// Taking the array by reference gives its size at compile time, so the search stops at the
// buffer's end; a plain pointer does not compile here.
template <size_t N>
void terminated(const char (&sz)[N])
{
    if (std::memchr(sz, '\0', N) == nullptr) {
        std::abort();
    }
}

// A null list is accepted only with a count of 0. The count is otherwise taken as given, so a list
// with a fixed bound has its count checked before it comes here. Nested lists are walked by
// calling this again from the touch function.
template <typename E, typename Touch>
void walk(const E *p, uint32_t n, Touch &&touch)
{
    if (n != 0 && p == nullptr) {
        std::abort();
    }
    for (uint32_t i = 0; i < n; ++i) {
        touch(p[i]);
    }
}

// Reads the last byte of the data and, with bTerminated, the one right after it: for a size of 4,
// index 3 and then index 4. Pass true only where the reader allocates that extra byte. A size of 0
// is skipped, because udwSize - 1 would wrap to a huge index.
void touchFile(const OvraFileInfo &st, bool bTerminated)
{
    terminated(st.szName);
    terminated(st.szURL);
    if (st.pData != nullptr && st.udwSize > 0) {
        g_udwSink = g_udwSink + st.pData[st.udwSize - 1] + (bTerminated ? st.pData[st.udwSize] : 0);
    }
}

// Reads the byte just past the picture, even for a size of 0, so any picture that is set needs
// room for udwSize + 1 bytes.
void touchImage(const AlarmImageInfo &st)
{
    terminated(st.szURL);
    if (st.pData != nullptr) {
        g_udwSink = g_udwSink + st.pData[st.udwSize];
    }
}

void touchFirePoint(const SmartFirePoint &st)
{
    walk(st.pstPointList, st.udwNum, [](const FirePointXY &xy) { g_udwSink = g_udwSink + xy.dwX; });
}

// A rule is optional, so null is no error; a rule that exists must have points behind its count.
void touchRule(const SmartRuleInfo *p)
{
    if (p == nullptr) {
        return;
    }
    walk(p->pstPointList, p->udwPointNum, [](const SmartRulePoint &pt) { g_udwSink = g_udwSink + pt.udwX; });
}

// Both maxima are checked first, because the pictures sit in an array inside the record and a
// larger count would walk out of it. The other three lists are pointers, where walk checks for
// null instead.
void touchPerson(const OvraPersonInfo &st)
{
    terminated(st.szPersonName);
    terminated(st.szDesc);
    if (st.udwIdentificationNum > KORVAL_MAX_PERSON_IDENTIFICATION_NUM ||
        st.udwImageNum > KORVAL_MAX_PERSON_IMAGE_NUM) {
        std::abort();
    }
    walk(st.pudwBelongLibIDList, st.udwBelongLibNum, [](uint32_t udw) { g_udwSink = g_udwSink + udw; });
    walk(st.pstCustomValueList, st.udwCustomNum, [](const PersonCustomValue &v) { terminated(v.szValue); });
    walk(st.pstTimeTemplateList, st.udwTimeTemplateNum,
         [](const PersonTimeTemplate &t) { g_udwSink = g_udwSink + t.udwIndex; });
    walk(st.astImageList, st.udwImageNum, [](const PersonImageInfo &i) { touchFile(i.stImage, true); });
}

// The parser's result is ignored on purpose: after a failed parse the record is still walked and
// freed, so a parser that gives up halfway must leave counts and pointers that agree.
template <typename Record, typename Parse, typename Touch>
void run(const char *psz, Parse &&parse, Touch &&touch)
{
    // The parentheses zero a plain record, so lists the parser never reaches stay null with a
    // count of 0.
    std::unique_ptr<Record> p(new Record());
    (void)parse(psz, p.get());
    touch(*p);
    // Frees the lists inside the record, after touch has read them; the record itself goes with
    // the unique_ptr.
    freeAlarmLists(*p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The copy adds the terminator the raw input lacks. A zero byte within the input ends the text
    // early for the parsers.
    std::string text(reinterpret_cast<const char *>(data), size);
    const char *psz = text.c_str();

    run<PersonEventInfo>(psz, &COvraManager::parsePersonAlarmData, [](const PersonEventInfo &st) {
        terminated(st.szReference);
        // Checked before the walk, which would follow a larger count past the end of the list.
        if (st.udwFaceInfoNum > KORVAL_MAX_PERSON_EVENT_FACE || st.udwFinishFaceNum > KORVAL_MAX_FINISH_FACE) {
            std::abort();
        }
        walk(st.astFaceInfoList, st.udwFaceInfoNum, [](const FacePassRecordInfo &f) {
            terminated(f.szChannelName);
            touchFile(f.stBigImage, true);
            touchFile(f.stSmallImage, true);
            touchPerson(f.stPersonInfo);
        });
    });
    run<FaceSnapshotInfo>(psz, &COvraManager::parseFaceSnapshotOVRAMsg, [](const FaceSnapshotInfo &st) {
        terminated(st.szChannelName);
        if (st.stMemberInfo.udwCustomNum > KORVAL_MAX_MEMBER_CUSTOM_VALUE ||
            st.stMemberInfo.udwDatabaseNum > KORVAL_MAX_MEMBER_DATABASE) {
            std::abort();
        }
        // Of these four pictures only the big snapshot is read one byte past its size; for the
        // others only the last byte of the data is.
        touchFile(st.stMemberInfo.stMemberImage, false);
        touchFile(st.stMemberInfo.stSemiImage, false);
        touchFile(st.stSnapshotImage.stBigImage, true);
        touchFile(st.stSnapshotImage.stSmallImage, false);
    });
    run<VehicleSnapshotInfo>(psz, &COvraManager::parseVehicleSnapshotOVRAMsg, [](const VehicleSnapshotInfo &st) {
        walk(st.pstVehicleInfoList, st.udwVehicleInfoNum, [](const VehPassRecordInfo &v) {
            terminated(v.szPlate);
            touchFile(v.stPlateImage, true);
            touchFile(v.stVehicleImage, true);
        });
    });
    run<ParkEventInfo>(psz, &COvraManager::parseParkEventInfo, [](const ParkEventInfo &st) {
        // Entry and exit are single optional records, so either may be null.
        if (st.pstEnterInfo != nullptr) {
            touchFile(st.pstEnterInfo->stPlateImage, true);
            touchFile(st.pstEnterInfo->stVehicleImage, true);
        }
        if (st.pstExitInfo != nullptr) {
            touchFile(st.pstExitInfo->stPlateImage, true);
            terminated(st.pstExitInfo->szOperatorName);
        }
    });
    run<PersonVerificationInfo>(psz, &COvraManager::parseFGAlarmData, [](const PersonVerificationInfo &st) {
        walk(st.pstFaceInfoList, st.udwFaceInfoNum, [](const CtrlFaceInfo &f) {
            // Each face carries its own feature list, with its own count.
            walk(f.pstFeatureList, f.udwFeatureNum, [](const CtrlFaceFeature &x) { terminated(x.szFeatureVersion); });
            touchFile(f.stFaceImage, true);
            touchFile(f.stPanoImage, true);
        });
        walk(st.pstCardInfoList, st.udwCardInfoNum, [](const IDCardInfo &c) { touchFile(c.stIDImage, true); });
        walk(st.pstGateInfoList, st.udwGateInfoNum, [](const GateInfo &g) { g_udwSink = g_udwSink + g.udwID; });
        walk(st.pstLibMatInfoList, st.udwLibMatInfoNum, [](const LibMatInfo &m) { terminated(m.szPersonName); });
        walk(st.pstTemperatureInfoList, st.udwTemperatureInfoNum,
             [](const FaceTemperatureInfo &t) { g_udwSink = g_udwSink + t.udwRelativeFaceID; });
    });
    run<ConflagrationAlarmInfo>(psz, &COvraManager::parseConflagrationAlarmInfo, [](const ConflagrationAlarmInfo &st) {
        if (st.udwNum > KORVAL_MAX_FIRE_POINT) {
            std::abort();
        }
        walk(st.astFirePointInfoList, st.udwNum, [](const FirePointInfo &f) {
            // The count inside each fire point has its own maximum; the channels themselves are
            // not read.
            if (f.udwChannelNum > KORVAL_MAX_FIRE_POSITION) {
                std::abort();
            }
        });
    });
    run<ConflagrationAlarmInfoV30>(psz, &COvraManager::parseConflagrationAlarmV30,
                                   [](const ConflagrationAlarmInfoV30 &st) {
                                       walk(st.pstChannelList, st.udwNum, [](const ConflagrationChannelInfo &c) {
                                           walk(c.pstFirePointsInfoList, c.udwNum, touchFirePoint);
                                           walk(c.pstImageList, c.udwImageNum, touchImage);
                                       });
                                   });
    // Shared by the three parsers below, which fill the same record type. Each run starts from a
    // new record, so the parts a parser does not fill are walked as empty lists.
    auto touchPeople = [](const PeopleCountAlarmInfo &st) {
        walk(st.stAreaRule.pstAreaRuleDataList, st.stAreaRule.udwAreaNum,
             [](const AreaRuleData &a) { g_udwSink = g_udwSink + a.udwAreaID; });
        walk(st.stLineRule.pstLineRuleDataList, st.stLineRule.udwLineNum,
             [](const LineRuleData &l) { terminated(l.szEndPassTime); });
        terminated(st.stCrowdDensity.szSrcName);
    };
    run<PeopleCountAlarmInfo>(psz, &COvraManager::parsePeopleCountAreaRuleAlarmInfo, touchPeople);
    run<PeopleCountAlarmInfo>(psz, &COvraManager::parsePeopleCountLineRuleAlarmInfo, touchPeople);
    run<PeopleCountAlarmInfo>(psz, &COvraManager::parseCrowdDensityAlarmInfo, touchPeople);
    run<PicAlarmInfo>(psz, &COvraManager::parsePicAlarmData,
                      [](const PicAlarmInfo &st) { walk(st.pstImageList, st.udwImageNum, touchImage); });
    run<IACAlarmInfo>(psz, &COvraManager::parseIACAlarmData,
                      [](const IACAlarmInfo &st) { terminated(st.stCyberAttack.szAttackName); });
    run<SmokeAlarmInfo>(psz, &COvraManager::parseSmokeAlarmData, [](const SmokeAlarmInfo &st) {
        walk(st.stSmoking.pstChannelList, st.stSmoking.udwChannelNum, [](const SmokeChannelInfo &c) {
            walk(c.pstFirePointsInfoList, c.udwNum, touchFirePoint);
            walk(c.pstImageList, c.udwImageNum, touchImage);
        });
    });
    run<TemperatureAlarmInfo>(psz, &COvraManager::parseTemperatureDetcData, [](const TemperatureAlarmInfo &st) {
        walk(st.stTemperature.pstChannelList, st.stTemperature.udwChannelNum,
             [](const TemperatureChannelInfo &c) { walk(c.pstImageList, c.udwImageNum, touchImage); });
    });

    // The parser takes a head and a data record, which does not fit run, so its steps are repeated
    // here.
    std::unique_ptr<StructAlarmInfo> pHead(new StructAlarmInfo());
    std::unique_ptr<StructDataInfo> pData(new StructDataInfo());
    (void)COvraManager::parseStructAlarmData(psz, pHead.get(), pData.get());
    terminated(pHead->szSrcName);
    const StructDataInfo &st = *pData;
    walk(st.pstFaceInfoList, st.udwFaceNum, [](const SingleFaceInfo &f) { touchRule(f.pstRuleInfo); });
    walk(st.pstPersonInfoList, st.udwPersonNum, [](const SinglePersonInfo &p) { touchRule(p.pstRuleInfo); });
    walk(st.pstNonMotorVehicleInfoList, st.udwNonMotorVehicleNum, [](const SingleNonMotorVehInfo &v) {
        touchRule(v.pstRuleInfo);
        // The people on a non-motor vehicle hang off its entry, so they are reached only through
        // it.
        walk(v.pstPersonOnNoVehicleInfoList, v.udwPersonOnNoVehicleNum,
             [](const NonMotorPersonInfo &r) { g_udwSink = g_udwSink + r.udwGender; });
    });
    walk(st.pstVehicleInfoList, st.udwVehicleNum, [](const SingleVehInfo &v) {
        touchRule(v.pstRuleInfo);
        terminated(v.szPlateNo);
    });
    walk(st.pstImageInfoList, st.udwImageNum, touchImage);
    // Must come after the last walk, since st refers to this same record.
    freeAlarmLists(*pData);
    return 0;
}
