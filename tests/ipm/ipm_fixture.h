// A two-page programme held by the test: a text block and a database block
// with two tables on the first page, a clock block on the second; and the
// helpers that print a programme or a read-back page list as compact JSON.
#pragma once

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KorvalSDK.h"
#include "src/ovra/ipm/ipm_OVRA.h"
#include "support/json_text.h"

namespace ipm_test {

// Zeroes the whole object, padding included, so pointers start out null and counts at 0. T has to
// be a plain struct, since memset would wreck a std::string or a vtable pointer.
template <typename T>
T cleared()
{
    T t;
    std::memset(static_cast<void *>(&t), 0, sizeof(t));
    return t;
}

// N comes from the array itself, so a plain char * does not compile here. Text longer than N - 1
// characters is cut and still ends in a zero.
template <size_t N>
void setText(char (&szField)[N], const char *pszText)
{
    std::snprintf(szField, N, "%s", pszText);
}

// The callers pass sizes 9, 14, 24 and 18, so a font printed at the wrong level shows up by its
// size. The -1 in dwUnderline puts a negative value through a signed field.
inline FontInfo font(uint32_t udwSize)
{
    FontInfo f = cleared<FontInfo>();
    f.udwFont = 2;
    f.udwSize = udwSize;
    f.udwColor = 0xFF0000u;
    f.udwScrollType = 1;
    f.dwBold = 1;
    f.dwUnderline = -1;
    f.udwLineSpace = 3;
    return f;
}

// The caller's side of a programme: every array lives here.
struct TwoPageProgramme {
    // Fills the structures from the leaves up: fields and cells, tables, items, blocks, pages,
    // then the programme. Each cleared() has to come before the assignments to the same element,
    // since it overwrites the element whole. The counts are set by hand and must match what the
    // pointers beside them lead to.
    TwoPageProgramme()
    {
        fields[0] = cleared<FieldDisplayStyle>();
        setText(fields[0].szFieldName, "Name");
        fields[0].dwDisplay = 1;
        setText(fields[0].szAlias, "Who");
        fields[1] = cleared<FieldDisplayStyle>();
        setText(fields[1].szFieldName, "Room");
        fields[1].dwDisplay = -1;
        special = cleared<SpecialCellDisplayStyle>();
        setText(special.szFieldName, "Room");
        special.udwRowID = 3;
        special.stCell.udwCellWidth = 40;
        special.stCell.stFont = font(9);
        special.stCell.stBackground.udwColor = 0x00FF00u;

        tables[0] = cleared<TableDisplayStyle>();
        tables[0].stTitle.udwEnabled = 1;
        setText(tables[0].stTitle.szTableTitle, "Visitors");
        tables[0].stTitle.stFont = font(14);
        tables[0].stHeader.dwDisplay = 1;
        tables[0].stHeader.udwFieldNum = 2;
        tables[0].stHeader.pstFieldList = fields;
        tables[0].stBorder.udwType = 1;
        tables[0].stBorder.udwWidth = 2;
        tables[0].stCommonCell.udwCellWidth = 80;
        tables[0].stCommonCell.udwCellHeight = 20;
        tables[0].udwSpecialCellNum = 1;
        tables[0].pstSpecialCellList = &special;
        setText(tables[0].szCommand, "select name, room from visits");
        tables[0].udwDisplayCount = 10;
        tables[0].udwDisplayDuration = 5;
        // The second table keeps zero fields and zero special cells with null lists, so the
        // programme also carries empty arrays.
        tables[1] = cleared<TableDisplayStyle>();
        setText(tables[1].stTitle.szTableTitle, "Empty");
        setText(tables[1].szCommand, "select 1");

        items[0] = cleared<AreaContentItem>();
        items[0].udwType = 1;
        items[0].udwPlayTime = 15;
        // As a signed 32-bit number 0x80000005 would print as -2147483643; unsigned it is
        // 2147483653.
        items[0].udwMediaMaterialID = 0x80000005u;  // a u32 travels unsigned
        setText(items[0].szPreviewPath, "/preview/a.png");
        setText(items[0].stCharacterStyle.szContent, "Welcome");
        items[0].stCharacterStyle.stBackground.udwTransparency = 50;
        items[0].stCharacterStyle.stFont = font(24);
        items[0].stEffect.udwDuration = 7;
        items[0].stEffect.stIn.udwEffectType = 2;
        items[0].stEffect.stOut.udwIsTran = 1;
        items[1] = cleared<AreaContentItem>();
        items[1].udwType = 5;
        setText(items[1].szURL, "http://127.0.0.1/db");
        items[1].stDatabase.udwID = 9;
        items[1].stDatabase.udwRefreshInterval = 60;
        items[1].stDatabase.udwTableNum = 2;
        items[1].stDatabase.pstTableList = tables;
        items[2] = cleared<AreaContentItem>();
        items[2].udwType = 3;
        ClockStyle &clock = items[2].stClock;
        clock.udwDisplayTimeZone = 1;
        setText(clock.szTimeZone, "UTC+01:00");
        clock.udwClockType = 2;
        setText(clock.stDigital.szDatetimeDisplayInfo, "YYYY-MM-DD");
        clock.stDigital.dwMultiLineMode = -2;
        clock.stDigital.stFont = font(18);
        clock.stAnalog.udwShape = 1;
        clock.stAnalog.dwShowDate = 1;
        clock.stAnalog.stHourScale.dwEnabled = 1;
        clock.stAnalog.stHourScale.udwThickness = 4;
        clock.stAnalog.stSecondHand.dwEnabled = 1;
        clock.stAnalog.stSecondHand.udwColor = 0xFFu;

        blocks[0] = cleared<IPMBlockInfo>();
        blocks[0].udwBlockID = 1;
        blocks[0].udwBottomRightX = 960;
        blocks[0].udwBottomRightY = 540;
        blocks[0].stBorder.udwColor = 7;
        blocks[0].udwAreaContentItemNum = 1;
        // Each block takes one item by its address, block i getting items[i]. The database item
        // therefore sits in the second block of the first page, which the page tests reach as
        // items[1][0].
        blocks[0].pstAreaContentItemList = &items[0];
        blocks[1] = cleared<IPMBlockInfo>();
        blocks[1].udwBlockID = 2;
        blocks[1].udwTopLeftX = 960;
        blocks[1].udwBottomRightX = 1920;
        blocks[1].udwBottomRightY = 1080;
        blocks[1].udwSyncPlay = 1;
        blocks[1].udwAreaContentItemNum = 1;
        blocks[1].pstAreaContentItemList = &items[1];
        blocks[2] = cleared<IPMBlockInfo>();
        blocks[2].udwBlockID = 3;
        blocks[2].udwBottomRightX = 1920;
        blocks[2].udwBottomRightY = 1080;
        blocks[2].udwReuse = 1;
        blocks[2].udwAreaContentItemNum = 1;
        blocks[2].pstAreaContentItemList = &items[2];

        pages[0] = cleared<IPMProgramPageInfo>();
        pages[0].udwProgramPageID = 11;
        pages[0].udwSeqNum = 1;
        pages[0].udwPlayTimeLength = 30;
        setText(pages[0].szThumbnailPath, "/thumbs/11.jpg");
        // The page points at blocks[0] and reads on to blocks[1], so the two have to stay
        // neighbours in the array. The thumbnail size is left at 0, and IpmPages::replyPages
        // searches for exactly that 0 in the printed text.
        pages[0].udwBlockNum = 2;
        pages[0].pstBlockList = &blocks[0];
        pages[1] = cleared<IPMProgramPageInfo>();
        pages[1].udwProgramPageID = 12;
        pages[1].udwSeqNum = 2;
        pages[1].udwPlayTimeType = 1;
        pages[1].udwBlockNum = 1;
        pages[1].pstBlockList = &blocks[2];

        info = cleared<IPMProgramInfo>();
        setText(info.stBasicInfo.szProgramName, "Lobby");
        info.stBasicInfo.udwWidth = 1920;
        info.stBasicInfo.udwHeight = 1080;
        info.stBasicInfo.udwProgramType = 1;
        setText(info.stBasicInfo.szUserName, "admin");
        setText(info.stBasicInfo.szComments, "two pages");
        info.udwProgramPageNum = 2;
        info.pstProgramPageList = pages;
    }
    // The lists point into this very object, so a copy would still lead to the arrays of the
    // original and dangle once that is gone.
    TwoPageProgramme(const TwoPageProgramme &) = delete;
    TwoPageProgramme &operator=(const TwoPageProgramme &) = delete;

    FieldDisplayStyle fields[2];
    SpecialCellDisplayStyle special;
    TableDisplayStyle tables[2];
    AreaContentItem items[3];
    IPMBlockInfo blocks[3];
    IPMProgramPageInfo pages[2];
    IPMProgramInfo info;
};

// The programme as its body prints, compact.
inline std::string programmeJson(const IPMProgramInfo &info)
{
    // EXPECT_EQ records a failure and carries on, so the tree is still printed and freed. If
    // nothing can be printed the result is an empty string.
    cJSON *p = cJSON_CreateObject();
    EXPECT_EQ(ns_Velkit::CIpmOVRA::packageProgramInfo(p, &info), 0u);
    char *psz = cJSON_PrintUnformatted(p);
    std::string s = psz != nullptr ? psz : "";
    cJSON_free(psz);
    cJSON_Delete(p);
    return s;
}

// The page list of a programme body, compact.
inline std::string pageListOf(const std::string &programme)
{
    cJSON *p = cJSON_Parse(programme.c_str());
    // list is borrowed from p, so it must be printed before p is deleted. cJSON_GetObjectItem
    // accepts a null object and answers null, so a text that does not parse or lacks a key ends as
    // an empty string.
    cJSON *list = cJSON_GetObjectItem(cJSON_GetObjectItem(p, "ContentInfo"), "ProgramPageList");
    char *psz = cJSON_PrintUnformatted(list);
    std::string out = psz != nullptr ? psz : "";
    cJSON_free(psz);
    cJSON_Delete(p);
    return out;
}

// Pages read back, printed the way a programme body prints its page list.
inline std::string pagesJson(const std::vector<IPMProgramPageInfo> &pages)
{
    IPMProgramInfo info = cleared<IPMProgramInfo>();
    // The copy gives a non-const array to point at, and it is shallow: the blocks printed are
    // still those of the caller's pages. The programme around them stays zeroed, as pageListOf
    // cuts out just the page list.
    std::vector<IPMProgramPageInfo> copy = pages;
    info.udwProgramPageNum = static_cast<UINT32>(copy.size());
    info.pstProgramPageList = copy.empty() ? nullptr : copy.data();
    return pageListOf(programmeJson(info));
}

// The records a list holds (their trees stay the list's).
inline std::vector<IPMProgramPageInfo> recordsOf(const ns_Velkit::CIPMProgramPageInfoQryList &list)
{
    // These are shallow copies, so their block pointers are good only as long as the list keeps
    // its records.
    return std::vector<IPMProgramPageInfo>(list.m_lstRecord.begin(), list.m_lstRecord.end());
}

}  // namespace ipm_test
