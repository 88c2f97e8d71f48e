// The event procedures of each window, bound by defineForms (session.h).
#pragma once

#include "host/program.h"

namespace installer {

void bindImpressForm(host::Form& f);
void bindNameForm(host::Form& f);
void bindSourceForm(host::Form& f);
void bindDirForm(host::Form& f);
void bindInstallForm(host::Form& f);
void bindGroupForm(host::Form& f);
void bindByeForm(host::Form& f);
void bindMessageForm(host::Form& f);
void bindYesNoQuestion(host::Form& f);

} // namespace installer
