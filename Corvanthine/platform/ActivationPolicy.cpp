/*
 * Stores the policy in the desktop adapter; apply never fails.
 */
#include "platform/ActivationPolicy.h"

ActivationPolicyAdapter::~ActivationPolicyAdapter() = default;

bool DesktopActivationPolicy::apply(ActivationPolicy policy) {
    m_policy = policy;
    return true;
}
