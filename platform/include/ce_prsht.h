// The platform's own additions to prsht.h (included by it): the full-screen
// sheet of a Pocket PC program and the callback that asks for its form.
#pragma once

// A sheet that fills the screen, as every sheet of a Pocket PC program does.
#define PSH_MAXIMIZE 0x00002000
// The sheet's callback is asked which form of sheet the program wants: an
// answer of 0x20C or more asks for the Pocket PC form (tabs at the bottom
// edge, no buttons of the sheet's own; the program's menu bar carries
// OK/Cancel).
#define PSCB_GETVERSION 3
