// The calls of the configuration dispatchers: one call for every command
// code of their table, each a step of its own with a buffer of the size its
// row asks for.
#include "KorvalSDK.h"
#include "src/api/core/config_commands.h"
#include "sweep/sweep_call.h"

namespace {

using ns_Velkit::CfgDispatcher;

template <typename Fn>
void everyCode(sweep::Call &c, CfgDispatcher enDispatcher, Fn &&call)
{
    uint32_t udwRows = 0;
    const ns_Velkit::CfgCommand *pRows = ns_Velkit::cfgCommands(udwRows);
    bool bAny = false;
    for (uint32_t r = 0; r < udwRows; ++r) {
        if (pRows[r].enDispatcher != enDispatcher) {
            continue;
        }
        for (uint32_t k = 0; k < ns_Velkit::kCfgMaxCodesPerRow && pRows[r].audwCodes[k] != 0; ++k) {
            // The buffer the row asks for at least, exactly: zeroed.
            const uint32_t udwSize = pRows[r].udwMinSize != 0 ? pRows[r].udwMinSize : sweep::kVoidBuffer;
            c.newStep();
            const size_t from = c.blocks();
            void *pBuffer = c.block(udwSize, pRows[r].pszName);
            bAny = call(pRows[r].audwCodes[k], pBuffer, udwSize) || bAny;
            c.check(from);
        }
    }
    c.returned(bAny);
}

using GetByCode = BOOL(KORVAL_STDCALL *)(LPVOID, UINT32, UINT32, LPVOID, UINT32, UINT32 *);

void everyGetCode(sweep::Call &c, CfgDispatcher enDispatcher, GetByCode get)
{
    everyCode(c, enDispatcher, [&](uint32_t code, void *p, uint32_t size) {
        UINT32 udwReturned = 0;
        return get(c.user(), 1, code, p, size, &udwReturned) != FALSE;
    });
}

}  // namespace

void hand_KORVAL_GetDevConfig(sweep::Call &c)
{
    everyGetCode(c, CfgDispatcher::Get, &KORVAL_GetDevConfig);
}

void hand_KORVAL_GetDeviceCapability(sweep::Call &c)
{
    everyGetCode(c, CfgDispatcher::Capability, &KORVAL_GetDeviceCapability);
}

void hand_KORVAL_SetDevConfig(sweep::Call &c)
{
    everyCode(c, CfgDispatcher::Set, [&](uint32_t code, void *p, uint32_t size) {
        return KORVAL_SetDevConfig(c.user(), 1, code, p, size) != FALSE;
    });
}

void hand_KORVAL_GetDevConfig_V30(sweep::Call &c)
{
    everyCode(c, CfgDispatcher::CapabilityList, [&](uint32_t code, void *p, uint32_t size) {
        return KORVAL_GetDevConfig_V30(c.user(), 1, 0, code, size, p) != FALSE;
    });
}
