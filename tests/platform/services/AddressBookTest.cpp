// The address book: access asked and answered off the main thread, and the
// people and numbers of the contacts file as written.

#include <atomic>
#include <fstream>

#include "ServiceTestSupport.h"
#include "platform/services/SampleFixtures.h"

namespace {

class AddressBookTest : public ServiceTest {
 protected:
  void SetUp() override {
    // Runs first so that folder exists; each test then gets a fresh contacts file written from the
    // sample fixtures.
    ServiceTest::SetUp();
    file = (folder / "contacts.json").string();
    ASSERT_TRUE(SampleFixtures::writeAddressBook(file));
    ABAddressBook::setContactsFile(file);
  }
  std::string file;
};

// Builds contacts in the same shape as SampleFixtures::Contact, from the composite name and every
// phone value, so whole lists compare with ==.
std::vector<SampleFixtures::Contact> readAll(const ABAddressBookRef& book) {
  std::vector<SampleFixtures::Contact> out;
  for (const auto& person : ABAddressBookCopyArrayOfAllPeople(book)) {
    out.push_back({ABRecordCopyCompositeName(person),
                   ABMultiValueCopyArrayOfAllValues(ABRecordCopyValue(person, kABPersonPhoneProperty))});
  }
  return out;
}

TEST_F(AddressBookTest, AGrantArrivesOffTheMainThreadAndTheNumbersMatchTheFile) {
  auto book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  EXPECT_EQ(kABAuthorizationStatusNotDetermined, ABAddressBookGetAuthorizationStatus());
  // Until access is granted, the book lists nobody.
  EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(book).empty());

  // Atomic because the completion runs on another thread.
  std::atomic<bool> answered{false}, onMain{true}, granted{false};
  std::vector<SampleFixtures::Contact> read;
  ABAddressBookRequestAccessWithCompletion(book, [&](bool ok, const NSError* error) {
    onMain = isMainThread();
    granted = ok && error == nullptr;
    read = readAll(book);  // the app reads the numbers right there
    answered = true;
  });
  RunLoopTesting::runUntilIdle();
  // The completion must have finished by the time the run loop is idle.
  ASSERT_TRUE(answered);
  EXPECT_FALSE(onMain);
  EXPECT_TRUE(granted);
  EXPECT_EQ(kABAuthorizationStatusAuthorized, ABAddressBookGetAuthorizationStatus());
  EXPECT_EQ(SampleFixtures::contacts(), read);
  // Phone numbers keep the file's formatting: the plus sign, spaces and dashes.
  EXPECT_EQ("+86 139-0013-9000", read[0].phones[1]);
  EXPECT_EQ(static_cast<long>(SampleFixtures::contacts().size()), ABAddressBookGetPersonCount(book));
}

TEST_F(AddressBookTest, ADenialSticksAndHandsOutNobody) {
  ABAddressBook::setGrantsAccessWhenAsked(false);
  auto book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  std::vector<std::string> answers;
  for (int i = 0; i < 2; ++i) {
    ABAddressBookRequestAccessWithCompletion(book, [&](bool ok, const NSError* error) {
      answers.push_back(std::string(ok ? "granted" : "denied") + (error ? " with error" : ""));
    });
    // Granting again after the first request shows that the second request gets the stored denial
    // instead of asking again.
    ABAddressBook::setGrantsAccessWhenAsked(true);  // asked once only
  }
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"denied with error", "denied with error"}), answers);
  EXPECT_EQ(kABAuthorizationStatusDenied, ABAddressBookGetAuthorizationStatus());
  EXPECT_TRUE(ABAddressBookCopyArrayOfAllPeople(book).empty());
  // ServiceCalls records calls in order; the authorization status check is not among them.
  EXPECT_EQ((std::vector<std::string>{"ABAddressBook.create", "ABAddressBook.requestAccess",
                                      "ABAddressBook.requestAccess", "ABAddressBook.copyArrayOfAllPeople"}),
            ServiceCalls::names());
}

TEST_F(AddressBookTest, MissingOrDamagedFilesAreEmptyBooks) {
  // Setting the status directly lets reads proceed without requesting access.
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  auto book = ABAddressBookCreateWithOptions(nullptr, nullptr);
  const struct {
    const char* name;
    const char* text;
    std::vector<SampleFixtures::Contact> people;
  } cases[] = {
      {"damaged", "[{\"name\": ", {}},
      {"not a list", "{\"name\": \"x\"}", {}},
      {"odd entries", R"([3, {"phones": ["1", 2, "3"]}])", {{"", {"1", "3"}}}},
  };
  for (const auto& c : cases) {
    // The same book is reused, so each read picks up the rewritten file.
    std::ofstream(file) << c.text;
    EXPECT_EQ(c.people, readAll(book)) << c.name;
  }
  ABAddressBook::setContactsFile((folder / "absent.json").string());
  EXPECT_TRUE(readAll(book).empty());
  // A blank person has no first name, so copying that value gives nullptr.
  EXPECT_EQ(nullptr, ABRecordCopyValue(std::make_shared<const ABPerson>(), kABPersonFirstNameProperty));
}

}  // namespace
