// The command codes of the configuration and capability dispatchers: one
// table of rows, each naming its codes, the name its size message prints,
// the least size of the caller's buffer, the form of that message, how the
// buffer reaches the device operation, and the operation.
#pragma once

#include <cstdint>

#include "src/core/VudAdaice.h"

namespace ns_Velkit {

// The export a row belongs to.
enum class CfgDispatcher : uint8_t {
    Get,             // KORVAL_GetDevConfig
    Set,             // KORVAL_SetDevConfig
    Capability,      // KORVAL_GetDeviceCapability
    CapabilityList,  // KORVAL_GetDevConfig_V30
};

// How the caller's buffer reaches the operation (ch: the channel, cmd: the
// code, sel: the buffer's first u32, rec+4: the buffer from byte 4).
enum class CfgPass : uint8_t {
    Record,         // rec
    ChannelRecord,  // ch, rec
    CommandRecord,  // ch, cmd, rec
    Value,          // [ch,] the buffer's first u32
    SwitchPlan,     // ch, sel, cmd, rec+4
    InputLinkage,   // ch * 100 + sel, cmd, rec+4
    GroupLinkage,   // sel, cmd, rec+4 (the channel is not used)
    CommandOnly,    // cmd, rec
    ModeRecord,     // ch, mode, rec
    CompatRecord,   // compatibility mode 255, rec
    Merge,          // the local and the RAID disk lists in one
};

// The size message: "out buffer size", "in buffer size", or "out buffer
// size" with one blank before "need".
enum class CfgSizeText : uint8_t { Out, In, OutOneBlank };

// What a dispatcher was given.
struct CfgCall {
    uint32_t udwChannel = 0;
    uint32_t udwCommand = 0;
    uint32_t udwMode = 0;
    void *pBuffer = nullptr;
};

using CfgOperation = uint32_t (*)(CVudAdaice &dev, const CfgCall &call);

constexpr uint32_t kCfgMaxCodesPerRow = 10;

struct CfgCommand {
    CfgDispatcher enDispatcher;
    uint32_t audwCodes[kCfgMaxCodesPerRow];  // 0 ends the list
    const char *pszName;
    uint32_t udwMinSize;  // never below the operation's own record
    CfgSizeText enSizeText;
    CfgPass enPass;
    CfgOperation pfnOperation;
    uint32_t udwBytesReturned;  // written through pdwBytesReturned after the call; 0: not written
};

// The row of a code, or null when the code is no command of the dispatcher.
const CfgCommand *findCfgCommand(CfgDispatcher enDispatcher, uint32_t udwCode);
// Every row.
const CfgCommand *cfgCommands(uint32_t &udwCount);

// The device's clock as seconds since 1970, read as a local calendar time
// of the host: 0, or the device's code (the result is then not written).
uint32_t _getSysUtcTime_(CVudAdaice &dev, int64_t *pddwSeconds);

}  // namespace ns_Velkit
