// Names from a script whose empty text means something of its own: an
// empty zone name is the "default" zone (or, in a command, the title's
// zone), an empty title name no name, an empty transaction name the
// title's zone, an empty node address (or no part of one) the title's node.
// Texts become 8-bit text as bstrToString makes them, in the ANSI code
// page, which drops the characters it lacks; so a name made only of such
// characters would take the empty name's meaning. It is refused instead:
//
//   NBXString zone = bstrToName(zoneName, NameKind::ZONE);
//   // Greek letters only: NBXIllegalArgumentException
//   // "Zone name has no character of the ANSI code page"
//
// A node address is tested part by part (the texts between "/"): a part
// that names nothing once converted ("a/" followed by Chinese characters,
// or a part whose characters become only "/") refuses the whole address
// with "Node address has no character of the ANSI code page". The other
// kinds say "Title name", "Transaction name". An empty text (or empty
// parts, as in "a//b") keeps its meaning, and every text that is not
// refused gives the same bytes as bstrToString.
//
// Threads: stateless.
#ifndef COM_CONVERSION_NAME_CONVERSION_H
#define COM_CONVERSION_NAME_CONVERSION_H

#include "base/string.h"

#include <oaidl.h>

enum class NameKind { ZONE, TITLE, TRANSACTION, NODE_ADDRESS };

// A null BSTR gives the empty name.
NBXString bstrToName(BSTR text, NameKind kind);
// The name of an optional argument (by reference too): a text counts,
// anything else (a missing argument, Empty, a number) is the empty name.
NBXString optionalName(const VARIANT& argument, NameKind kind);

#endif
