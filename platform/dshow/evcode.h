// Event codes of the filter graph.
#pragma once

#define EC_COMPLETE 0x01
#define EC_USERABORT 0x02
#define EC_ERRORABORT 0x03
// The duration changed (a stream that told none at first has one now): read it again.
#define EC_LENGTH_CHANGED 0x1E

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif
