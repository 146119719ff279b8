/*
 * Looks up a pooled register by exact identifier, in the order registers were added. If none
 * matches, it returns a newly made blank Register instead of null.
 */
#include "description/RegisterPool.h"

#include "description/RegisterInformation.h"

RegisterPtr RegisterPool::FindPooledRegister(const QString& uniqueIdentifier) const {
    for (const RegisterPtr& candidate : registers) {
        const RegisterInformation* information = candidate->GetInformation();
        if (information && information->GetUniqueIdentifier() == uniqueIdentifier)
            return candidate;
    }
    return std::make_shared<Register>();
}
