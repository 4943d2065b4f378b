#pragma once
// The selection-order list every photo grid of the process shares: the order
// numbers in use (0 to n-1 for n selected photos) and whether photos come back
// in selection order. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

class ELCConsole {
 public:
  // The shared instance, made with an empty list on the first call.
  static std::shared_ptr<ELCConsole> mainConsole();

  // Adds the number unless it is already in use.
  void addIndex(std::int32_t index);
  void removeIndex(std::int32_t index);
  void removeAllIndex();
  std::int32_t numOfSelectedElements() const { return static_cast<std::int32_t>(myIndex_.size()); }
  // The smallest number from 0 upwards not in use.
  std::int32_t currIndex();
  const std::vector<std::int32_t>& myIndex() const { return myIndex_; }

  bool onOrder() const { return onOrder_; }
  void setOnOrder(bool on) { onOrder_ = on; }

 private:
  std::vector<std::int32_t> myIndex_;
  bool onOrder_ = false;
};
