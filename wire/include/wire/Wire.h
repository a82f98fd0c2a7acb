// The wire format shared by the game client and the server.
//
// One TCP stream per client carries packets in both directions. A packet is
//
//   offset 0  int32  length of the whole packet in bytes, this word included (8 .. 2048)
//   offset 4  int32  message number (wire/MsgNumbers.h)
//   offset 8  ...    body (each message's struct in wire/messages/, wire/Message.h)
//
// Every request body starts with the sender's int32 player id (0 before login); only the token
// login 1009 has none. Between packets the server may send the four bytes "ping" where a
// length word is due; they are its keep-alive and carry nothing. A length word below 8 or
// above 2048 cannot come from a well-behaved peer: the reader stops and the connection is
// closed (FrameHead, FrameAssembler).
//
// Primitives, all little-endian:
//
//   int         4 bytes, two's complement
//   short       2 bytes, two's complement, read back signed (0xFF 0xFF is -1)
//   string      short byte count n (0 .. 32767), then the n bytes of UTF-8 text, no terminator;
//               the empty string is the two bytes 0, 0
//   MD5 text    the 32 lowercase hex characters of the MD5 of a given text, as a string
//   status      a short at the start of most answers: 0 success, anything else refused
//   time        an int of seconds since 1970-01-01 UTC (timeToString shows it)
//
// A search for a battle by player 25 is the 12 bytes
//   0c 00 00 00  71 17 00 00  19 00 00 00     (length 12, number 6001, player id 25)
//
// Writer builds one packet and refuses any field that would take it past 2048 bytes; Reader
// reads a received packet and refuses any field that runs past its bytes, including a string
// count that is negative or too long. Neither ever touches memory outside its buffer.
#pragma once

#include "wire/DigestText.h"
#include "wire/FrameAssembler.h"
#include "wire/FrameHead.h"
#include "wire/Limits.h"
#include "wire/Md5.h"
#include "wire/MsgNumbers.h"
#include "wire/Reader.h"
#include "wire/TimeText.h"
#include "wire/Writer.h"
