/*
 * Writes each remote-access failure as one line of text, with fixed wording that tells the kinds
 * apart.
 */
#include "client/roa/roa_exception.h"

#include <ostream>

void QVROARemoteException::print(std::ostream& out) const {
  out << "Remote exception: " << message_;
}

void QVROABadReply::print(std::ostream& out) const { out << "Bad ROA reply: " << detail_; }

void QVROABadRequest::print(std::ostream& out) const { out << "Bad ROA request"; }

void QVROAEntityNotFound::print(std::ostream& out) const {
  // what_ is a bare pointer, so its text must outlive the exception, as a literal does.
  out << what_ << " " << name_ << " not found!";
}
