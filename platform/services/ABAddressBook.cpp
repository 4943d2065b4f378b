/*
 * Keeps the address book's settings (file path, authorization status, answer to give when asked)
 * in one process-wide state guarded by a mutex. People are not cached: each query checks the
 * status and reads the JSON file again. Asking for access decides a not-determined status once,
 * records the call, and posts the completion to a serial queue of the book's own.
 */
#include "platform/services/ABAddressBook.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/services/ServiceCalls.h"

namespace {

struct AddressBookState {
  std::mutex mutex;
  std::string file;
  ABAuthorizationStatus status = kABAuthorizationStatusNotDetermined;
  // Unless changed, asking grants access.
  bool grantWhenAsked = true;
};

AddressBookState& addressBookState() {
  static AddressBookState s;
  return s;
}

dispatch_queue_t bookQueue() {
  static const dispatch_queue_t queue = DispatchQueue::serial("ABAddressBook");
  return queue;
}

// A missing or unreadable file returns empty without logging; a parse failure or a non-array root
// is logged with the path.
std::vector<ABRecordRef> readPeople(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  NSError error;
  const auto root = parseJSON(text.str(), &error);
  if (!root || !root->is_array()) {
    LOG_WARN("address book {}: not a list of people ({})", path, error.localizedDescription);
    return {};
  }
  std::vector<ABRecordRef> people;
  for (const auto& entry : *root) {
    // Non-object entries are skipped, a missing name leaves it empty, and non-string phones are
    // dropped. For example, {"phones": ["1", 2]} gives name "" and phones ["1"].
    if (!entry.is_object()) continue;
    ABPerson person;
    if (entry.contains("name") && entry["name"].is_string()) person.name = entry["name"].get<std::string>();
    if (entry.contains("phones") && entry["phones"].is_array()) {
      for (const auto& phone : entry["phones"])
        if (phone.is_string()) person.phones.push_back(phone.get<std::string>());
    }
    people.push_back(std::make_shared<const ABPerson>(std::move(person)));
  }
  return people;
}

}  // namespace

void ABAddressBook::setContactsFile(const std::string& path) {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  s.file = path;
}

std::string ABAddressBook::contactsFile() {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  // An empty path, including one set explicitly, means the default file under the home directory.
  return s.file.empty() ? NSStringByAppendingPathComponent(NSHomeDirectory(), "Library/AddressBook/contacts.json")
                        : s.file;
}

void ABAddressBook::setAuthorizationStatus(ABAuthorizationStatus status) {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  s.status = status;
}

void ABAddressBook::setGrantsAccessWhenAsked(bool grant) {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  s.grantWhenAsked = grant;
}

void ABAddressBook::resetForTesting() {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  s.file.clear();
  s.status = kABAuthorizationStatusNotDetermined;
  s.grantWhenAsked = true;
}

std::vector<ABRecordRef> ABAddressBook::people() const {
  // Because every call re-reads the file, two calls return distinct record objects, and edits to
  // the file show up at once.
  if (ABAddressBookGetAuthorizationStatus() != kABAuthorizationStatusAuthorized) return {};
  return readPeople(contactsFile());
}

ABAuthorizationStatus ABAddressBookGetAuthorizationStatus() {
  auto& s = addressBookState();
  std::lock_guard lock(s.mutex);
  return s.status;
}

ABAddressBookRef ABAddressBookCreateWithOptions(const Value& /*options*/, NSError* /*error*/) {
  ServiceCalls::record(ABAddressBook::kService, "create");
  // Options and error are ignored; a book is made whatever the status.
  return std::make_shared<ABAddressBook>();
}

void ABAddressBookRequestAccessWithCompletion(const ABAddressBookRef& book,
                                              ABAddressBookRequestAccessCompletionHandler completion) {
  bool granted;
  {
    auto& s = addressBookState();
    std::lock_guard lock(s.mutex);
    // Only a not-determined status is decided here; Restricted, Denied and Authorized stay. For
    // example, with setGrantsAccessWhenAsked(false), asking gives Denied, and a later true plus
    // another ask still gives denied.
    if (s.status == kABAuthorizationStatusNotDetermined)
      s.status = s.grantWhenAsked ? kABAuthorizationStatusAuthorized : kABAuthorizationStatusDenied;
    granted = s.status == kABAuthorizationStatusAuthorized;
  }
  ServiceCalls::record(ABAddressBook::kService, "requestAccess", Value{{"granted", granted}});
  // Without a completion, the status still changes and the call is still recorded.
  if (!completion) return;
  // The platform answers on a queue of its own; the book stays alive until then.
  bookQueue()->async([book, completion = std::move(completion), granted] {
    if (granted) {
      completion(true, nullptr);
    } else {
      // The error lives on this task's stack, so the pointer is valid only during the completion
      // call.
      const NSError denied{"ABAddressBookErrorDomain", 1, "access to the address book was denied"};
      completion(false, &denied);
    }
  });
}

std::vector<ABRecordRef> ABAddressBookCopyArrayOfAllPeople(const ABAddressBookRef& book) {
  ServiceCalls::record(ABAddressBook::kService, "copyArrayOfAllPeople");
  return book ? book->people() : std::vector<ABRecordRef>{};
}

long ABAddressBookGetPersonCount(const ABAddressBookRef& book) {
  // Not recorded, and it reads the whole file on each call.
  return book ? static_cast<long>(book->people().size()) : 0;
}

ABMultiValueRef ABRecordCopyValue(const ABRecordRef& person, ABPropertyID property) {
  if (!person || property != kABPersonPhoneProperty) return nullptr;
  // Each call copies the phones into a new multi-value.
  return std::make_shared<const ABMultiValue>(ABMultiValue{person->phones});
}

std::string ABRecordCopyCompositeName(const ABRecordRef& person) { return person ? person->name : std::string(); }

std::vector<std::string> ABMultiValueCopyArrayOfAllValues(const ABMultiValueRef& multiValue) {
  return multiValue ? multiValue->values : std::vector<std::string>{};
}

long ABMultiValueGetCount(const ABMultiValueRef& multiValue) {
  return multiValue ? static_cast<long>(multiValue->values.size()) : 0;
}
