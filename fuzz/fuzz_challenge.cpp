// The challenge reader and the Digest answer built from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bp/log_writer.h"
#include "src/ovra/request/ovra_manager.h"

using namespace ns_Velkit;

// Treats the input as a server's reply, runs the scheme checks and value lookups on it, then
// builds a Digest line from what the lookups left. No result is compared, so only a crash, a hang
// or a sanitizer report fails a run.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    LOG_SetWriteFlag(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string reply(reinterpret_cast<const char *>(data), size);
    COvraManager::hasAuthChallenge(reply);
    COvraManager::offersAuthScheme(reply, "Digest");
    COvraManager::offersAuthScheme(reply, "Basic");
    // Unlike the other three, nonce goes into its lookup already holding text.
    std::string nonce = "cached", qop, algorithm, realm;
    COvraManager::getChallengeValue(reply, "qop", qop);
    COvraManager::getChallengeValue(reply, "algorithm", algorithm);
    COvraManager::getChallengeValue(reply, "realm", realm);
    COvraManager::getChallengeValue(reply, "nonce", nonce);
    COvraManager::buildDigestLine("GET:", "admin", realm, "pw", nonce, qop, "/OVRA/V1.0/x", algorithm);
    // Looks up names the input itself chose, beyond the four fixed ones.
    for (const AuthChallenge &c : readAuthChallenges(reply)) {
        for (const auto &p : c.params) {
            std::string v;
            COvraManager::getChallengeValue(reply, p.first, v);
        }
    }
    return 0;
}
