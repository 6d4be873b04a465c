// The bridges a session registers with the player for its port: each turns
// the player's call into a call of the session's user function with the
// play handle, a record in the library's public layout and the user data.
// The player's user pointer is the session.
#pragma once

#include <cstdint>

#include "platform/player/rezuvaze.h"

namespace ns_Velkit {

// The player's video encoding in the library's numbering (also what the
// encoding query reports): 0, 1 and 3 -> 0, 2 -> 1, 4 -> 2, others as they are.
uint32_t convertPlayerFrameType(uint32_t udwPlayerType);

void PLAYER_PlayDataCB(int32_t dwPort, uint32_t udwDataType, const uint8_t *pBuffer, uint32_t udwSize, void *pUser,
                       uint32_t udwReserved);
void PLAYER_ParseVideoDataCB(int32_t dwPort, const REZuvaze_ParseVideoInfo *pInfo, void *pUser, uint32_t udwReserved);
void PLAYER_DecodeVideoDataCB(int32_t dwPort, const REZuvaze_DecodeVideoInfo *pInfo, void *pUser,
                              uint32_t udwReserved);
void PLAYER_ParseAudioDataCB(int32_t dwPort, const REZuvaze_ParseAudioInfo *pInfo, void *pUser, uint32_t udwReserved);
void PLAYER_DecodeAudioDataCB(int32_t dwPort, const REZuvaze_DecodeAudioInfo *pInfo, void *pUser,
                              uint32_t udwReserved);
void PLAYER_DisplayCB(int32_t dwPort, uint32_t udwTimeStamp, void *pUser, uint32_t udwReserved);
void PLAYER_ParseVoiceDataCB(int32_t dwPort, const REZuvaze_ParseVoiceInfo *pInfo, void *pUser, uint32_t udwReserved);
void PLAYER_IVADataCB(int32_t dwPort, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                      void *pUser, uint32_t udwReserved);

}  // namespace ns_Velkit
