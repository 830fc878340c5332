#pragma once
// The firm tab: the firm's requisites, saved to and loaded from section "Firm".

namespace vendaro {

class Main;

void BuildFirmTab(Main& main);

} // namespace vendaro
