#pragma once
// The phone's address book, read from a contacts file (JSON): a list of
// people, each {"name": "...", "phones": ["138 0013 8000", "+86 139-0013-9000"]}.
// The file is "<home>/Library/AddressBook/contacts.json" unless set. A
// missing file is an empty book; a damaged one is logged and read as empty.
//
// Access follows the platform: the status starts not determined; asking runs
// the completion on the address book's own queue (never the main thread), with
// the answer the stand-in is set to give, which then sticks. Only an
// authorised book hands out people. Every call is recorded (ServiceCalls,
// service "ABAddressBook"); phone numbers are never recorded or logged.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

enum ABAuthorizationStatus {
  kABAuthorizationStatusNotDetermined = 0,
  kABAuthorizationStatusRestricted = 1,
  kABAuthorizationStatusDenied = 2,
  kABAuthorizationStatusAuthorized = 3,
};

using ABPropertyID = int;
inline constexpr ABPropertyID kABPersonFirstNameProperty = 0;
inline constexpr ABPropertyID kABPersonPhoneProperty = 3;

// One person of the book.
struct ABPerson {
  std::string name;
  std::vector<std::string> phones;
};
using ABRecordRef = std::shared_ptr<const ABPerson>;

// A multi-value property (the phone numbers of a person).
struct ABMultiValue {
  std::vector<std::string> values;
};
using ABMultiValueRef = std::shared_ptr<const ABMultiValue>;

class ABAddressBook;
using ABAddressBookRef = std::shared_ptr<ABAddressBook>;
using ABAddressBookRequestAccessCompletionHandler = std::function<void(bool granted, const NSError* error)>;

class ABAddressBook {
 public:
  static inline const std::string kService = "ABAddressBook";

  // ---- The stand-in's settings
  static void setContactsFile(const std::string& path);
  static std::string contactsFile();
  static void setAuthorizationStatus(ABAuthorizationStatus status);
  // The user's answer when asked: grant (YES) or deny.
  static void setGrantsAccessWhenAsked(bool grant);
  static void resetForTesting();

  std::vector<ABRecordRef> people() const;
};

ABAuthorizationStatus ABAddressBookGetAuthorizationStatus();
// A book whatever the status (as the platform does); `error` stays clear.
ABAddressBookRef ABAddressBookCreateWithOptions(const Value& options, NSError* error);
void ABAddressBookRequestAccessWithCompletion(const ABAddressBookRef& book,
                                              ABAddressBookRequestAccessCompletionHandler completion);
// Every person, in the file's order; empty unless access was granted.
std::vector<ABRecordRef> ABAddressBookCopyArrayOfAllPeople(const ABAddressBookRef& book);
long ABAddressBookGetPersonCount(const ABAddressBookRef& book);
// The phone numbers (kABPersonPhoneProperty) of a person; null for another property.
ABMultiValueRef ABRecordCopyValue(const ABRecordRef& person, ABPropertyID property);
std::string ABRecordCopyCompositeName(const ABRecordRef& person);
std::vector<std::string> ABMultiValueCopyArrayOfAllValues(const ABMultiValueRef& multiValue);
long ABMultiValueGetCount(const ABMultiValueRef& multiValue);
