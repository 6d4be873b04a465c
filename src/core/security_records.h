// The arrays that queued role permissions and users own: FindNext hands
// them into the caller's lists and frees them.
#pragma once

#include <array>

#include "KorvalSDK.h"
#include "src/core/BaseQuery.h"

namespace ns_Velkit {

template <>
struct QueryRecordArrays<RolePermissionInfo> {
    static constexpr bool kOwnsArrays = true;
    static const std::array<QueryArrayField, 3> &fields()
    {
        static const std::array<QueryArrayField, 3> kFields = {
            KV_QUERY_ARRAY(RolePermissionInfo, udwOrgNum, pudwOrgList, "pstPermissionInfo->pudwOrgList is NULL"),
            KV_QUERY_ARRAY(RolePermissionInfo, udwChlNum, pudwChlList, "pstPermissionInfo->pudwChlList is NULL"),
            KV_QUERY_ARRAY(RolePermissionInfo, udwTvwallNum, pudwTvwallIDList,
                           "pstPermissionInfo->pudwTvwallIDList is NULL"),
        };
        return kFields;
    }
};

template <>
struct QueryRecordArrays<UserDetailInfoV30> {
    static constexpr bool kOwnsArrays = true;
    static const std::array<QueryArrayField, 1> &fields()
    {
        static const std::array<QueryArrayField, 1> kFields = {
            KV_QUERY_ARRAY(UserDetailInfoV30, udwRoleNum, pudwRoleIDList, "pstUserDetailInfo->udwRoleNum is NULL"),
        };
        return kFields;
    }
};

}  // namespace ns_Velkit
