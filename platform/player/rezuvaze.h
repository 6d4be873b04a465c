// Our own player layer: ports that take a stream (from the stream relay, the
// RTMP layer or the caller), demux and decode it with FFmpeg, hand it to the
// registered callbacks, record it into a local file and capture pictures.
//
// A window handle is an X11 window of the display DISPLAY names (its ID).
// A port that plays into one draws each decoded picture into it, scaled to
// the window's current size, and calls the draw callback for each
// (painter.h); the window stays its owner's.
//
// Conventions: every operation answers 1 on success and 0 on failure; the
// reason of the last failure on the calling thread is REZuvaze_GetLastError().
// Callbacks run on the port's own thread. Once REZuvaze_FreePort (or the
// close of the port's stream) has returned, no callback of that port runs
// any more.
//
// Operations of the platform's player that this layer does not offer (face
// correction...) are declared all the same and answer 0 with
// REZUVAZE_ERR_NOT_SUPPORT.
#pragma once

#include <cstdint>

// Last-error codes of the player.
enum {
    REZUVAZE_OK = 0,
    REZUVAZE_ERR_PARAM = 1,         // a null pointer or a value out of range
    REZUVAZE_ERR_NO_FREE_PORT = 2,  // every port is in use
    REZUVAZE_ERR_PORT = 3,          // the port is not allocated
    REZUVAZE_ERR_STATE = 4,         // the port is not in a state that allows the call
    REZUVAZE_ERR_NO_MEMORY = 5,
    REZUVAZE_ERR_OPEN_FILE = 6,     // a file could not be opened or written
    REZUVAZE_ERR_NOT_SUPPORT = 7,
    REZUVAZE_ERR_NOT_INIT = 8,      // REZuvaze_Init has not run
    REZUVAZE_ERR_NO_PICTURE = 9,    // no decoded picture came in time
    REZUVAZE_ERR_ENCODE = 10,       // a picture or a file could not be encoded
    REZUVAZE_ERR_BUFFER_FULL = 11,  // input dropped: the port's packet buffer is full
    REZUVAZE_ERR_NO_DISPLAY = 12,   // no X display could be opened (DISPLAY unset, or its server unreachable)
    REZUVAZE_ERR_WINDOW = 13,       // the window does not exist on the display, or cannot be drawn into
};

// Log levels of the player (1 most severe).
enum { REZUVAZE_LOG_FATAL = 1, REZUVAZE_LOG_ERROR, REZUVAZE_LOG_WARN, REZUVAZE_LOG_INFO, REZUVAZE_LOG_DEBUG };

// Codec numbers the player uses in its payload records and callbacks.
enum {
    REZUVAZE_VIDEO_H264 = 0,
    REZUVAZE_VIDEO_MJPEG = 2,
    REZUVAZE_VIDEO_MPEG4 = 3,
    REZUVAZE_VIDEO_H265 = 4,
    REZUVAZE_AUDIO_G711A = 2,
    REZUVAZE_AUDIO_G711U = 3,
    REZUVAZE_AUDIO_AAC = 4,
    REZUVAZE_CODEC_OTHER = 255,
};

// File formats of the local recording.
enum { REZUVAZE_RECORD_MP4 = 0, REZUVAZE_RECORD_MKV = 1, REZUVAZE_RECORD_TS = 2 };
// Capture formats.
enum { REZUVAZE_CAPTURE_JPEG = 0 };
// Data kinds of the data callback.
enum { REZUVAZE_DATA_STREAM = 2 };
// Voice service modes: microphone only, blocks handed in, both (talk).
enum { REZUVAZE_VOICE_MIC = 1, REZUVAZE_VOICE_INPUT = 2, REZUVAZE_VOICE_TALK = 3 };
// Voice encodings of REZuvaze_SetVoiceEncodeType: the law the voice service
// sends in (the microphone and PCM blocks encoded in it, A-law blocks
// converted to it). Its RTP packets carry the encoding's static payload
// number (8 A-law, 0 mu-law) until REZuvaze_SetVoicePayloadType names
// another.
enum { REZUVAZE_VOICE_G711A = 0, REZUVAZE_VOICE_G711U = 1 };
// First parameter word of REZuvaze_InputVoiceData: the block is G.711 A-law
// (0; any value but 1) or 16-bit PCM at 8000 Hz to be encoded (1).
enum { REZUVAZE_VOICE_DATA_G711A = 0, REZUVAZE_VOICE_DATA_PCM16 = 1 };
// Type of the memory records of REZuvaze_GetMemInfo: one per allocated
// port (its number, the bytes its input queue holds, its packet buffer).
enum { REZUVAZE_MEM_PORT = 1 };
constexpr uint32_t kRezuvazeRsaKeySize = 1188;
// Exception types of the exception callback.
enum { REZUVAZE_EXCEPTION_STREAM = 1, REZUVAZE_EXCEPTION_RECORD = 2 };

extern "C" {

// ---- records handed to the callbacks (valid only during the call)

// One video frame as parsed from the stream, before decoding.
struct REZuvaze_ParseVideoInfo {
    const uint8_t *pBuffer;
    uint32_t udwBufSize;
    uint32_t udwFrameType;   // 1 key frame, 0 other
    uint32_t udwEncodeType;  // REZUVAZE_VIDEO_*
    uint32_t udwWidth;       // 0 until the first picture was decoded
    uint32_t udwHeight;
    uint32_t udwFrameRate;   // frames per second over the last seconds
    uint32_t udwTimeStamp;   // milliseconds of the stream clock, low 32 bits
    uint32_t udwFrameNum;    // counts the video frames of the port
    uint32_t udwReserved;
};

// One decoded picture, planar YUV 4:2:0.
struct REZuvaze_DecodeVideoInfo {
    const uint8_t *pY;
    const uint8_t *pU;
    const uint8_t *pV;
    uint32_t udwStrideY;
    uint32_t udwStrideU;
    uint32_t udwStrideV;
    uint32_t udwWidth;
    uint32_t udwHeight;
    uint32_t udwPixelFormat;  // 0: YUV 4:2:0
    uint32_t udwTimeStamp;    // milliseconds, low 32 bits
    uint32_t udwReserved0;
    uint32_t udwEncodeType;   // REZUVAZE_VIDEO_*
    uint32_t udwFrameNum;
    uint32_t udwFrameRate;
    uint32_t udwTimeStampHigh;
    uint32_t udwKeyFrame;
    uint32_t udwReserved1;
    uint32_t udwReserved2;
};

// One audio frame as parsed from the stream.
struct REZuvaze_ParseAudioInfo {
    const uint8_t *pBuffer;
    uint32_t udwBufSize;
    uint32_t udwEncodeType;  // REZUVAZE_AUDIO_*
    uint32_t udwSampleRate;
    uint32_t udwChannels;
    uint32_t udwTimeStamp;   // milliseconds, low 32 bits
    uint32_t udwReserved0;
    uint32_t udwReserved1;
};

// One decoded audio block: signed 16-bit samples, channels interleaved (as
// many channels as the parse record names).
struct REZuvaze_DecodeAudioInfo {
    const uint8_t *pBuffer;
    uint32_t udwBufSize;
    uint32_t udwSampleRate;
};

// One block of received voice.
struct REZuvaze_ParseVoiceInfo {
    const uint8_t *pBuffer;
    uint32_t udwBufSize;
    uint32_t udwEncodeType;
};

// Relay payload type as the player takes it (16 bytes).
struct REZuvaze_PayloadType {
    uint8_t byPayloadType;
    uint8_t abReserved[3];
    uint32_t udwMediaType;  // 1 video, 0 audio
    uint32_t udwCodec;      // REZUVAZE_VIDEO_* or REZUVAZE_AUDIO_*
    uint32_t udwClockRate;
};

// What the exception callback reports.
struct REZuvaze_ExceptionInfo {
    uint32_t udwPort;
    uint32_t udwErrorCode;  // REZUVAZE_ERR_*
    uint32_t udwReserved;
    char szMessage[256];
};

// ---- callbacks
typedef void (*REZuvaze_LogCallBack)(int32_t dwLevel, uint32_t udwPort, uint32_t udwReserved, const char *pszFile,
                                     int32_t dwLine, const char *pszMessage);
typedef void (*REZuvaze_ExceptionCallBack)(uint32_t udwType, const REZuvaze_ExceptionInfo *pInfo);
typedef void (*REZuvaze_DataCallBack)(int32_t dwPort, uint32_t udwDataType, const uint8_t *pBuffer,
                                      uint32_t udwSize, void *pUser, uint32_t udwReserved);
typedef void (*REZuvaze_ParseVideoCallBack)(int32_t dwPort, const REZuvaze_ParseVideoInfo *pInfo, void *pUser,
                                            uint32_t udwReserved);
typedef void (*REZuvaze_DecodeVideoCallBack)(int32_t dwPort, const REZuvaze_DecodeVideoInfo *pInfo, void *pUser,
                                             uint32_t udwReserved);
typedef void (*REZuvaze_ParseAudioCallBack)(int32_t dwPort, const REZuvaze_ParseAudioInfo *pInfo, void *pUser,
                                            uint32_t udwReserved);
typedef void (*REZuvaze_DecodeAudioCallBack)(int32_t dwPort, const REZuvaze_DecodeAudioInfo *pInfo, void *pUser,
                                             uint32_t udwReserved);
// udwTimeStamp: milliseconds of the picture drawn.
typedef void (*REZuvaze_DrawCallBack)(int32_t dwPort, uint32_t udwTimeStamp, void *pUser, uint32_t udwReserved);
typedef void (*REZuvaze_ParseVoiceCallBack)(int32_t dwPort, const REZuvaze_ParseVoiceInfo *pInfo, void *pUser,
                                           uint32_t udwReserved);
typedef void (*REZuvaze_IvaDataCallBack)(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                         uint32_t f, void *pUser, uint32_t udwReserved);

// ---- the library
// udwPortNum ports, numbered 1 to udwPortNum.
int32_t REZuvaze_Init(uint32_t udwPortNum);
int32_t REZuvaze_Cleanup();  // frees every port
int32_t REZuvaze_SetLogCallBack(REZuvaze_LogCallBack pfnLog);
// Checks that the FFmpeg libraries loaded at run time are the ones the layer
// was built against, and logs their versions.
int32_t REZuvaze_CheckRuntime();
int32_t REZuvaze_SetExceptionCallBack(REZuvaze_ExceptionCallBack pfnException);
int32_t REZuvaze_SetLogLevel(int32_t dwLevel);
uint32_t REZuvaze_GetLastError();

// ---- ports
int32_t REZuvaze_GetPort(int32_t *pdwPort);
int32_t REZuvaze_FreePort(int32_t dwPort);
// Input blocks the port may hold before it drops (live) or makes the feeder
// wait (playback option on, or while recording).
int32_t REZuvaze_SetPacketBuffer(int32_t dwPort, uint32_t udwBlocks, uint32_t udwReserved);
int32_t REZuvaze_SetPlaybackOption(int32_t dwPort, uint32_t bOn);
// 0: each picture is drawn as soon as it is decoded; n (25 at most, larger
// values act as 25): the display holds up to n pictures back and draws them
// at the pace of their timestamps.
int32_t REZuvaze_SetPictureFluency(int32_t dwPort, uint32_t udwFluency);
// Draws into hWnd from now on (a port with a local file starts reading it):
// REZUVAZE_ERR_NO_DISPLAY without a display, REZUVAZE_ERR_WINDOW when hWnd
// is not a window of it. Stop ends the drawing and clears the window.
int32_t REZuvaze_Play(int32_t dwPort, uintptr_t hWnd);
int32_t REZuvaze_Stop(int32_t dwPort, uintptr_t hWnd);

// ---- feeds. A net stream takes what a stream-relay session receives for
// usLocalPort; an input stream takes REZuvaze_InputData. Either takes the
// relay's frame blocks (rezuvaze_stream.h) or an FLV byte stream.
int32_t REZuvaze_OpenNetStream(int32_t dwPort, const char *pszLocalAddr, uint16_t usLocalPort,
                               const char *pszRemoteAddr, uint16_t usRemotePort, uint32_t udwReserved);
int32_t REZuvaze_CloseNetStream(int32_t dwPort);
int32_t REZuvaze_OpenInputStream(int32_t dwPort, uint32_t udwReserved0, uint32_t udwReserved1, uint32_t udwReserved2);
int32_t REZuvaze_CloseInputStream(int32_t dwPort);
int32_t REZuvaze_InputData(int32_t dwPort, const uint8_t *pData, uint32_t udwLen);
int32_t REZuvaze_SetPayloadType(int32_t dwPort, uint32_t udwCount, const REZuvaze_PayloadType *pTypes);
int32_t REZuvaze_SetAudioInfo(int32_t dwPort, const uint8_t abAudioInfo[4]);

// ---- play control
int32_t REZuvaze_Pause(int32_t dwPort, uint32_t bPause);
int32_t REZuvaze_SetPauseFlag(int32_t dwPort, uint32_t bSet);  // while set, input is discarded
int32_t REZuvaze_CleanSrcMediaDataQueue(int32_t dwPort);
// The time of the last frame: a clock time (seconds since 1970) where the
// stream gives its clock (a relay stream started with a begin time, HLS with
// a clock start), else its position.
int32_t REZuvaze_GetPlayTime(int32_t dwPort, uint32_t *pudwSeconds);
// A local file that plays moves to the key frame at or before the position
// (seconds, as its play time counts them; past the file's end:
// REZUVAZE_ERR_PARAM); it may be moved after its end too. Returns once done.
int32_t REZuvaze_SetFilePosition(int32_t dwPort, uint32_t udwSeconds);
// Speeds 0 to 6: a quarter, half, normal (2), 2, 4, 8 and 16 times; 7 to 13
// the same backwards; 14 to 36 thirty-two times and on, doubling. A source
// the port reads itself (HLS, a local file) is read at that pace, forwards
// only; a fed port takes the pace of its feeder.
int32_t REZuvaze_SetSpeed(int32_t dwPort, uint32_t udwSpeed);

// ---- HLS: the port reads a playlist over HTTP(S) itself. UpdateCloudMedia
// with a URL opens that playlist from its start (udwSeconds: the clock time
// of that start, 0 for none; later play times count from it); without one
// it moves to udwSeconds. Both return once done.
int32_t REZuvaze_OpenHlsStream(int32_t dwPort);
int32_t REZuvaze_CloseHlsStream(int32_t dwPort);
int32_t REZuvaze_UpdateCloudMedia(int32_t dwPort, const char *pszUrl, uint32_t udwSeconds);

// ---- what the drawn picture looks like (port_view.h). Render scale of a
// window: 0 the picture fills it, 1 it keeps its proportions. Adjustment:
// brightness, contrast (up to 199), hue, saturation (up to 359) and gamma
// (up to 99), each neutral in the middle of its range. Digital zoom: the
// region left, top, right, bottom (0 to 10000) shown in hWnd, the play
// window or another one beside it; null ends it. Picture quality: 0 fast
// scaling, else finer.
int32_t REZuvaze_RenderScale(int32_t dwPort, uintptr_t hWnd, uint32_t udwScale);
int32_t REZuvaze_GetVideoAdjust(int32_t dwPort, uint32_t adwValues[5]);
int32_t REZuvaze_SetVideoAdjust(int32_t dwPort, uint32_t udwFlag, const uint32_t adwValues[5]);
int32_t REZuvaze_DigitalZoom(int32_t dwPort, uintptr_t hWnd, const int32_t *pRect);
int32_t REZuvaze_GetDigitalZoom(int32_t dwPort, uintptr_t hWnd, int32_t aRect[4]);  // 0 when none

// ---- recording and capture
int32_t REZuvaze_StartLocalRecord(int32_t dwPort, const char *pszFile, uint32_t udwFormat, uint32_t udwReserved);
int32_t REZuvaze_StopLocalRecord(int32_t dwPort);
// The path of the port's current or last recording, cut and terminated.
int32_t REZuvaze_GetRecordPath(int32_t dwPort, char *pszPath, uint32_t udwSize);
// A recording that has written udwFileSize bytes goes on in a next file at
// its next video key frame (at its next packet without video): "name_1.ext",
// "name_2.ext" ... beside the first, each a recording of its own (times from
// 0). GetRecordPath names the file being written. 0 (the default): one file.
int32_t REZuvaze_SetRecordSize(int32_t dwPort, uint32_t udwFileSize);
// Writes the picture the port shows, as shown; without a window the next
// decoded one (waiting for one while none is there).
int32_t REZuvaze_Capture(int32_t dwPort, const char *pszFile, uint32_t udwMode, uint32_t udwReserved);
int32_t REZuvaze_FileRemuxing(const char *pszInput, const char *pszOutput);

// ---- callbacks per port (null removes); bDisplay 0 stops the drawing
int32_t REZuvaze_SetDataCallBack(int32_t dwPort, REZuvaze_DataCallBack pfn, uint32_t bDisplay, void *pUser);
int32_t REZuvaze_SetParseVideoCallBack(int32_t dwPort, REZuvaze_ParseVideoCallBack pfn, uint32_t bDisplay, void *pUser);
int32_t REZuvaze_SetDecodeVideoCallBack(int32_t dwPort, REZuvaze_DecodeVideoCallBack pfn, uint32_t bDisplay,
                                        void *pUser);
int32_t REZuvaze_SetParseAudioCallBack(int32_t dwPort, REZuvaze_ParseAudioCallBack pfn, uint32_t bDisplay, void *pUser);
int32_t REZuvaze_SetDecodeAudioCallBack(int32_t dwPort, REZuvaze_DecodeAudioCallBack pfn, uint32_t bDisplay,
                                        void *pUser);
int32_t REZuvaze_SetDrawCallBack(int32_t dwPort, REZuvaze_DrawCallBack pfn, void *pUser);
int32_t REZuvaze_SetParseVoiceCallBack(int32_t dwPort, REZuvaze_ParseVoiceCallBack pfn, uint32_t bDisplay, void *pUser);
int32_t REZuvaze_SetIvaDataCallBack(int32_t dwPort, REZuvaze_IvaDataCallBack pfn, void *pUser);
int32_t REZuvaze_SetVideoCallBackMode(int32_t dwPort, uint32_t udwMode);

// ---- statistics
int32_t REZuvaze_GetBitRate(int32_t dwPort, uint32_t *pudwBitRate);  // bits per second over the last seconds
int32_t REZuvaze_GetFrameRate(int32_t dwPort, uint32_t *pudwFrameRate);
int32_t REZuvaze_GetVideoEncodeType(int32_t dwPort, uint32_t *pudwType, uint32_t udwReserved);
int32_t REZuvaze_GetPictureSize(int32_t dwPort, uint32_t *pudwWidth, uint32_t *pudwHeight);
int32_t REZuvaze_GetPacketCount(int32_t dwPort, uint32_t *pudwReceived, uint32_t *pudwLost);
int32_t REZuvaze_ResetPacketCount(int32_t dwPort);

// ---- local files (played at their own pace once REZuvaze_Play is called),
// sound, microphone, voice service (port_audio.h) and the feature switches.
// Switches that act on the drawn picture act on it (port_view.h).
// The analysis-overlay, fisheye, GPU, POS, thermal, draw-language,
// stream-key and cloud-cache switches are not offered: they answer
// REZUVAZE_ERR_NOT_SUPPORT and keep nothing. The packet cache holds at most
// udwFrameNum frames waiting for the port's thread (one frame a relay block),
// beside the packet buffer's bound: beyond it a live stream drops, a
// recorded one makes its feeder wait, as for the packet buffer; 0 (the
// default) sets no bound of its own.
// REZuvaze_GetFileTotalTime answers seconds. REZuvaze_IsFishEyeStream answers
// 1 for a fisheye stream, else 0 (no stream of this player is one).
int32_t REZuvaze_OpenFile(int32_t dwPort, const char *pszFile);
int32_t REZuvaze_CloseFile(int32_t dwPort);
int32_t REZuvaze_GetFileTotalTime(int32_t dwPort, uint32_t *pudwTime);
int32_t REZuvaze_OpenSound(int32_t dwPort);
int32_t REZuvaze_CloseSound(int32_t dwPort);
int32_t REZuvaze_SetSoundVolume(int32_t dwPort, uint32_t udwVolume);
int32_t REZuvaze_GetSoundVolume(int32_t dwPort, uint32_t *pudwVolume);
int32_t REZuvaze_SetMute(int32_t dwPort, uint32_t bMute);
int32_t REZuvaze_GetMute(int32_t dwPort, uint32_t *pbMute);
int32_t REZuvaze_MicSwitch(int32_t dwPort, uint32_t bOff);
int32_t REZuvaze_SetMicVolume(int32_t dwPort, uint32_t udwVolume);
int32_t REZuvaze_GetMicVolume(int32_t dwPort, uint32_t *pudwVolume);
int32_t REZuvaze_SetVoiceEncodeType(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c);
// The RTP payload number (0 to 127) of the voice service's packets.
int32_t REZuvaze_SetVoicePayloadType(int32_t dwPort, uint32_t udwPayloadType);
int32_t REZuvaze_OpenVoiceService(int32_t dwPort, uint32_t udwMode, uint32_t udwSendSocket, uint32_t a,
                                  uint16_t usLocalPort, const char *pszText, uint32_t b, uint32_t c);
int32_t REZuvaze_CloseVoiceService(int32_t dwPort);
int32_t REZuvaze_InputVoiceData(int32_t dwPort, const uint8_t *pData, uint32_t udwLen, const uint32_t adwParam[3]);
int32_t REZuvaze_EnableIVA(int32_t dwPort, uint32_t bEnable);
int32_t REZuvaze_SetIVAShowParamEx(int32_t dwPort, uint32_t a, uint32_t b);
int32_t REZuvaze_SetIVAShowParam(uint32_t a);
int32_t REZuvaze_EnableTargetTag(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c);
int32_t REZuvaze_EnableIVAOsd(int32_t dwPort, uint32_t bEnable);
int32_t REZuvaze_IsFishEyeStream(int32_t dwPort);
int32_t REZuvaze_GetFishEyeParam(int32_t dwPort, uint16_t ausCenter[2], uint32_t *pudwRadius, void *pExt);
int32_t REZuvaze_SetPtzDisplayMode(int32_t dwPort, uint32_t udwMode);
int32_t REZuvaze_SetFishEyePtzAndFixMode(int32_t dwPort, uint32_t udwPtzMode, uint32_t udwInstallMode);
int32_t REZuvaze_GetFishEyePtzAndFixMode(int32_t dwPort, uint32_t *pudwPtzMode, uint32_t *pudwInstallMode);
int32_t REZuvaze_FishEyeMouse(int32_t dwPort, uint32_t udwOperation, uint32_t udwParam, uint32_t udwExtra,
                              uint32_t udwPoint);
int32_t REZuvaze_EnableGpuDraw(int32_t dwPort, uint32_t bEnable);
int32_t REZuvaze_EnableGpuDecode(uint32_t bEnable);
int32_t REZuvaze_EnableGpuDecodeEx(uint32_t bEnable, uint32_t adwState[8]);
int32_t REZuvaze_EnablePos(int32_t dwPort, uint32_t bEnable);
int32_t REZuvaze_SetPosCfg(int32_t dwPort, const uint32_t adwCfg[8]);
int32_t REZuvaze_SetTempeType(int32_t dwPort, uint32_t udwType, uint32_t a, uint32_t b);
int32_t REZuvaze_SetThermalParam(int32_t dwPort, const uint32_t adwParam[5], uint32_t a, uint32_t b);
int32_t REZuvaze_SetPicQuality(int32_t dwPort, uint32_t udwQuality);
int32_t REZuvaze_SetPacketCacheFrameNum(int32_t dwPort, uint32_t udwFrameNum);
int32_t REZuvaze_GetMemInfo(uint32_t *pudwNum, void *pRecords);
int32_t REZuvaze_SetRsaKey(const void *pKey);
int32_t REZuvaze_GetRsaKey(void *pKey);
int32_t REZuvaze_SetDrawLanguage(uint32_t udwLanguage);
int32_t REZuvaze_SetCloudCachePath(const char *pszPath);
int32_t REZuvaze_SetCloudCacheSize(uint32_t udwSize);
int32_t REZuvaze_CleanCloudCache();

// ---- not offered by this player (REZUVAZE_ERR_NOT_SUPPORT)
int32_t REZuvaze_OpenHlsStream(int32_t dwPort);
int32_t REZuvaze_CloseHlsStream(int32_t dwPort);
int32_t REZuvaze_UpdateCloudMedia(int32_t dwPort, const char *pszUrl, uint32_t udwSeconds);
int32_t REZuvaze_SetNetAdjustParam(int32_t dwPort, uint32_t a, uint32_t b);
int32_t REZuvaze_CorrectFacePic(const char *pszFile, const char *pszFace, void *pUser);

}  // extern "C"
