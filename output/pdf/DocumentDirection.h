#pragma once
// Which way the shop's PDF documents run: as the interface language reads.
namespace mw {

// True for a right-to-left interface language (Urdu).
bool documentsRightToLeft();

}  // namespace mw
