/*
 * Reads the identifier through the virtual GetInformation, so a blank register gives empty text.
 */
#include "description/Register.h"

#include "description/RegisterInformation.h"

QString Register::GetUniqueIdentifier() const {
    const RegisterInformation* information = GetInformation();
    return information ? information->GetUniqueIdentifier() : QString();
}
