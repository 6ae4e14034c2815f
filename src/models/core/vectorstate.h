#pragma once
// The processor's vector registers, left wide by other code.
//
// Some libraries return with the upper halves of the 256- or 512-bit vector
// registers still in use: Qt 6.4's string hash, for one, on processors with
// the VAES instructions (making a QTimeZone runs it). Until something clears
// them, each call from ordinary code into the maths library's exp, log and
// pow (built for AVX and FMA) pays a change of the registers' state both
// ways: 20 to 30 times the call's own cost, measured on a Xeon with
// AVX-512. The field model makes hundreds of such calls for each reading and
// a day's plan thousands, so it clears the state first.

namespace sunwarden {

// Marks the upper halves of the vector registers as unused (VZEROUPPER) on
// x86 processors with AVX; elsewhere it does nothing. No value held in a
// variable changes: the compiler keeps none there across a call.
void clearUpperVectorState();

}  // namespace sunwarden
