// The body of the two-page programme of ipm_fixture.h, key by key in the
// order the server expects them.
#pragma once

namespace ipm_test {

constexpr const char kTwoPageProgrammeBody[] = R"json(
{
 "BasicInfo": {
  "ProgramID": 0,
  "ProgramName": "Lobby",
  "Resolution": {
   "Width": 1920,
   "Height": 1080
  },
  "ProgramSize": 0,
  "UserName": "admin",
  "ProgramType": 1,
  "UpdateTime": 0,
  "Comments": "two pages"
 },
 "ContentInfo": {
  "ProgramPageNum": 2,
  "ProgramPageList": [
   {
    "PageBasicInfo": {
     "ProgramPageID": 11,
     "SeqNum": 1,
     "PlayTimeType": 0,
     "PlayTimeLength": 30,
     "ThumbnailPath": "/thumbs/11.jpg",
     "ProgramPageThumbSize": 0
    },
    "PageContentInfo": {
     "BlockNum": 2,
     "BlockList": [
      {
       "BlockID": 1,
       "Reuse": 0,
       "SyncPlay": 0,
       "AreaInfo": {
        "TopLeft": {
         "X": 0,
         "Y": 0
        },
        "BottomRight": {
         "X": 960,
         "Y": 540
        }
       },
       "BorderInfo": {
        "Type": 0,
        "Color": 7,
        "Width": 0
       },
       "AreaContentItemNum": 1,
       "AreaContentItemList": [
        {
         "Type": 1,
         "PlayTime": 15,
         "MediaMaterialID": 2147483653,
         "PreviewPath": "/preview/a.png",
         "ThumbPath": "",
         "URL": "",
         "CharacterDisplayStyle": {
          "Content": "Welcome",
          "Background": {
           "Transparency": 50,
           "Color": 0
          },
          "FontInfo": {
           "Font": 2,
           "Size": 24,
           "ReferFontSize": 0,
           "Gap": 0,
           "ReferFontGap": 0,
           "Color": 16711680,
           "LeftRightAlignment": 0,
           "UpDownAlignment": 0,
           "ScrollType": 1,
           "ScrollSpeed": 0,
           "LineSpace": 3,
           "Bold": 1,
           "Slope": 0,
           "Underline": -1
          }
         },
         "ClockStyle": {
          "DisplayTimeZone": 0,
          "TimeZone": "",
          "Language": 0,
          "ClockType": 0,
          "DigitalClock": {
           "DatetimeDisplayInfo": "",
           "DateStyle": 0,
           "TimeFormat": 0,
           "ShowMeridiem": 0,
           "MultiLineMode": 0,
           "FontInfo": {
            "Font": 0,
            "Size": 0,
            "ReferFontSize": 0,
            "Gap": 0,
            "ReferFontGap": 0,
            "Color": 0,
            "LeftRightAlignment": 0,
            "UpDownAlignment": 0,
            "ScrollType": 0,
            "ScrollSpeed": 0,
            "LineSpace": 0,
            "Bold": 0,
            "Slope": 0,
            "Underline": 0
           }
          },
          "AnalogClock": {
           "Shape": 0,
           "ShowDate": 0,
           "HourScaleInfo": {
            "Enabled": 0,
            "Type": 0,
            "Thickness": 0,
            "Color": 0
           },
           "MinuteScaleInfo": {
            "Enabled": 0,
            "Type": 0,
            "Thickness": 0,
            "Color": 0
           },
           "HourHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "MinuteHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "SecondHandInfo": {
            "Enabled": 0,
            "Color": 0
           }
          }
         },
         "PlayEffect": {
          "Duration": 7,
          "DisplayMode": 0,
          "InEffect": {
           "EffectType": 2,
           "EffectTime": 0,
           "IsTran": 0
          },
          "OutEffect": {
           "EffectType": 0,
           "EffectTime": 0,
           "IsTran": 1
          }
         },
         "DatabaseDisplayStyle": {
          "ID": 0,
          "TotalPlayTime": 0,
          "PagePlayTime": 0,
          "RefreshInterval": 0,
          "Transparency": 0,
          "TableNum": 0,
          "TableDisplayStyleList": []
         }
        }
       ]
      },
      {
       "BlockID": 2,
       "Reuse": 0,
       "SyncPlay": 1,
       "AreaInfo": {
        "TopLeft": {
         "X": 960,
         "Y": 0
        },
        "BottomRight": {
         "X": 1920,
         "Y": 1080
        }
       },
       "BorderInfo": {
        "Type": 0,
        "Color": 0,
        "Width": 0
       },
       "AreaContentItemNum": 1,
       "AreaContentItemList": [
        {
         "Type": 5,
         "PlayTime": 0,
         "MediaMaterialID": 0,
         "PreviewPath": "",
         "ThumbPath": "",
         "URL": "http://127.0.0.1/db",
         "CharacterDisplayStyle": {
          "Content": "",
          "Background": {
           "Transparency": 0,
           "Color": 0
          },
          "FontInfo": {
           "Font": 0,
           "Size": 0,
           "ReferFontSize": 0,
           "Gap": 0,
           "ReferFontGap": 0,
           "Color": 0,
           "LeftRightAlignment": 0,
           "UpDownAlignment": 0,
           "ScrollType": 0,
           "ScrollSpeed": 0,
           "LineSpace": 0,
           "Bold": 0,
           "Slope": 0,
           "Underline": 0
          }
         },
         "ClockStyle": {
          "DisplayTimeZone": 0,
          "TimeZone": "",
          "Language": 0,
          "ClockType": 0,
          "DigitalClock": {
           "DatetimeDisplayInfo": "",
           "DateStyle": 0,
           "TimeFormat": 0,
           "ShowMeridiem": 0,
           "MultiLineMode": 0,
           "FontInfo": {
            "Font": 0,
            "Size": 0,
            "ReferFontSize": 0,
            "Gap": 0,
            "ReferFontGap": 0,
            "Color": 0,
            "LeftRightAlignment": 0,
            "UpDownAlignment": 0,
            "ScrollType": 0,
            "ScrollSpeed": 0,
            "LineSpace": 0,
            "Bold": 0,
            "Slope": 0,
            "Underline": 0
           }
          },
          "AnalogClock": {
           "Shape": 0,
           "ShowDate": 0,
           "HourScaleInfo": {
            "Enabled": 0,
            "Type": 0,
            "Thickness": 0,
            "Color": 0
           },
           "MinuteScaleInfo": {
            "Enabled": 0,
            "Type": 0,
            "Thickness": 0,
            "Color": 0
           },
           "HourHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "MinuteHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "SecondHandInfo": {
            "Enabled": 0,
            "Color": 0
           }
          }
         },
         "PlayEffect": {
          "Duration": 0,
          "DisplayMode": 0,
          "InEffect": {
           "EffectType": 0,
           "EffectTime": 0,
           "IsTran": 0
          },
          "OutEffect": {
           "EffectType": 0,
           "EffectTime": 0,
           "IsTran": 0
          }
         },
         "DatabaseDisplayStyle": {
          "ID": 9,
          "TotalPlayTime": 0,
          "PagePlayTime": 0,
          "RefreshInterval": 60,
          "Transparency": 0,
          "TableNum": 2,
          "TableDisplayStyleList": [
           {
            "TableTitleDisplayStyle": {
             "Enabled": 1,
             "TableTitle": "Visitors",
             "FontInfo": {
              "Font": 2,
              "Size": 14,
              "ReferFontSize": 0,
              "Gap": 0,
              "ReferFontGap": 0,
              "Color": 16711680,
              "LeftRightAlignment": 0,
              "UpDownAlignment": 0,
              "ScrollType": 1,
              "ScrollSpeed": 0,
              "LineSpace": 3,
              "Bold": 1,
              "Slope": 0,
              "Underline": -1
             },
             "Background": {
              "Transparency": 0,
              "Color": 0
             }
            },
            "TableHeaderDisplayStyle": {
             "Display": 1,
             "FieldNum": 2,
             "FieldDisplayStyleList": [
              {
               "FieldName": "Name",
               "Display": 1,
               "Alias": "Who"
              },
              {
               "FieldName": "Room",
               "Display": -1,
               "Alias": ""
              }
             ]
            },
            "BorderInfo": {
             "Type": 1,
             "Color": 0,
             "Width": 2
            },
            "CommonCellDisplayStyle": {
             "CellWidth": 80,
             "CellHeight": 20,
             "FontInfo": {
              "Font": 0,
              "Size": 0,
              "ReferFontSize": 0,
              "Gap": 0,
              "ReferFontGap": 0,
              "Color": 0,
              "LeftRightAlignment": 0,
              "UpDownAlignment": 0,
              "ScrollType": 0,
              "ScrollSpeed": 0,
              "LineSpace": 0,
              "Bold": 0,
              "Slope": 0,
              "Underline": 0
             },
             "Background": {
              "Transparency": 0,
              "Color": 0
             }
            },
            "SpecialCellDisplayStyleNum": 1,
            "SpecialCellDisplayStyleList": [
             {
              "FieldName": "Room",
              "RowID": 3,
              "CellDisplayStyle": {
               "CellWidth": 40,
               "CellHeight": 0,
               "FontInfo": {
                "Font": 2,
                "Size": 9,
                "ReferFontSize": 0,
                "Gap": 0,
                "ReferFontGap": 0,
                "Color": 16711680,
                "LeftRightAlignment": 0,
                "UpDownAlignment": 0,
                "ScrollType": 1,
                "ScrollSpeed": 0,
                "LineSpace": 3,
                "Bold": 1,
                "Slope": 0,
                "Underline": -1
               },
               "Background": {
                "Transparency": 0,
                "Color": 65280
               }
              }
             }
            ],
            "Command": "select name, room from visits",
            "DisplayCount": 10,
            "DisplayDuration": 5
           },
           {
            "TableTitleDisplayStyle": {
             "Enabled": 0,
             "TableTitle": "Empty",
             "FontInfo": {
              "Font": 0,
              "Size": 0,
              "ReferFontSize": 0,
              "Gap": 0,
              "ReferFontGap": 0,
              "Color": 0,
              "LeftRightAlignment": 0,
              "UpDownAlignment": 0,
              "ScrollType": 0,
              "ScrollSpeed": 0,
              "LineSpace": 0,
              "Bold": 0,
              "Slope": 0,
              "Underline": 0
             },
             "Background": {
              "Transparency": 0,
              "Color": 0
             }
            },
            "TableHeaderDisplayStyle": {
             "Display": 0,
             "FieldNum": 0,
             "FieldDisplayStyleList": []
            },
            "BorderInfo": {
             "Type": 0,
             "Color": 0,
             "Width": 0
            },
            "CommonCellDisplayStyle": {
             "CellWidth": 0,
             "CellHeight": 0,
             "FontInfo": {
              "Font": 0,
              "Size": 0,
              "ReferFontSize": 0,
              "Gap": 0,
              "ReferFontGap": 0,
              "Color": 0,
              "LeftRightAlignment": 0,
              "UpDownAlignment": 0,
              "ScrollType": 0,
              "ScrollSpeed": 0,
              "LineSpace": 0,
              "Bold": 0,
              "Slope": 0,
              "Underline": 0
             },
             "Background": {
              "Transparency": 0,
              "Color": 0
             }
            },
            "SpecialCellDisplayStyleNum": 0,
            "SpecialCellDisplayStyleList": [],
            "Command": "select 1",
            "DisplayCount": 0,
            "DisplayDuration": 0
           }
          ]
         }
        }
       ]
      }
     ]
    }
   },
   {
    "PageBasicInfo": {
     "ProgramPageID": 12,
     "SeqNum": 2,
     "PlayTimeType": 1,
     "PlayTimeLength": 0,
     "ThumbnailPath": "",
     "ProgramPageThumbSize": 0
    },
    "PageContentInfo": {
     "BlockNum": 1,
     "BlockList": [
      {
       "BlockID": 3,
       "Reuse": 1,
       "SyncPlay": 0,
       "AreaInfo": {
        "TopLeft": {
         "X": 0,
         "Y": 0
        },
        "BottomRight": {
         "X": 1920,
         "Y": 1080
        }
       },
       "BorderInfo": {
        "Type": 0,
        "Color": 0,
        "Width": 0
       },
       "AreaContentItemNum": 1,
       "AreaContentItemList": [
        {
         "Type": 3,
         "PlayTime": 0,
         "MediaMaterialID": 0,
         "PreviewPath": "",
         "ThumbPath": "",
         "URL": "",
         "CharacterDisplayStyle": {
          "Content": "",
          "Background": {
           "Transparency": 0,
           "Color": 0
          },
          "FontInfo": {
           "Font": 0,
           "Size": 0,
           "ReferFontSize": 0,
           "Gap": 0,
           "ReferFontGap": 0,
           "Color": 0,
           "LeftRightAlignment": 0,
           "UpDownAlignment": 0,
           "ScrollType": 0,
           "ScrollSpeed": 0,
           "LineSpace": 0,
           "Bold": 0,
           "Slope": 0,
           "Underline": 0
          }
         },
         "ClockStyle": {
          "DisplayTimeZone": 1,
          "TimeZone": "UTC+01:00",
          "Language": 0,
          "ClockType": 2,
          "DigitalClock": {
           "DatetimeDisplayInfo": "YYYY-MM-DD",
           "DateStyle": 0,
           "TimeFormat": 0,
           "ShowMeridiem": 0,
           "MultiLineMode": -2,
           "FontInfo": {
            "Font": 2,
            "Size": 18,
            "ReferFontSize": 0,
            "Gap": 0,
            "ReferFontGap": 0,
            "Color": 16711680,
            "LeftRightAlignment": 0,
            "UpDownAlignment": 0,
            "ScrollType": 1,
            "ScrollSpeed": 0,
            "LineSpace": 3,
            "Bold": 1,
            "Slope": 0,
            "Underline": -1
           }
          },
          "AnalogClock": {
           "Shape": 1,
           "ShowDate": 1,
           "HourScaleInfo": {
            "Enabled": 1,
            "Type": 0,
            "Thickness": 4,
            "Color": 0
           },
           "MinuteScaleInfo": {
            "Enabled": 0,
            "Type": 0,
            "Thickness": 0,
            "Color": 0
           },
           "HourHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "MinuteHandInfo": {
            "Enabled": 0,
            "Color": 0
           },
           "SecondHandInfo": {
            "Enabled": 1,
            "Color": 255
           }
          }
         },
         "PlayEffect": {
          "Duration": 0,
          "DisplayMode": 0,
          "InEffect": {
           "EffectType": 0,
           "EffectTime": 0,
           "IsTran": 0
          },
          "OutEffect": {
           "EffectType": 0,
           "EffectTime": 0,
           "IsTran": 0
          }
         },
         "DatabaseDisplayStyle": {
          "ID": 0,
          "TotalPlayTime": 0,
          "PagePlayTime": 0,
          "RefreshInterval": 0,
          "Transparency": 0,
          "TableNum": 0,
          "TableDisplayStyleList": []
         }
        }
       ]
      }
     ]
    }
   }
  ]
 }
}
)json";

}  // namespace ipm_test
