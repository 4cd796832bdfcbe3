// NBXBinding<Self>: the one way a class is made callable and creatable by
// name. It builds the reflection descriptors of its methods and its
// constructor, each backed by a generated function of the reflected calling
// form: an invoker (self, argument count, argument array -> object) per
// method and a factory (argument count, argument array -> new object) per
// creatable class.
//
// An operation is a constexpr lambda at namespace scope taking the self
// object and the converted argument values in declared order; the kinds
// (bindings/binding_arguments.h) say how each argument is converted and how
// the result is returned:
//
//   constexpr auto setName = [](Options& self, const NBXString& name) { self.setName(name); };
//   using Bind = NBXBinding<Options>;
//   type.addMethod(Bind::method<setName, NBXNoResult, NBXValue<NBXAttributeString>>("setName"));
//   type.addConstructor(Bind::constructor());
//
// Every invoker does the same steps in the same order: a count other than
// the declared one raises NBXInvalidArgumentCountException before any
// argument is read; the arguments are converted one after the other; only
// then is self tested against Self (null or another class raises
// NBXInvalidArgumentTypeException, so a wrong argument is reported before a
// wrong self); the operation runs; its result is made. A std::bad_cast
// raised anywhere inside, the operation included, becomes
// NBXInvalidArgumentTypeException; every other failure passes unchanged.
// A factory refuses any argument (NBXInvalidArgumentCountException) and
// returns a new default-constructed Self, owned by the caller.
//
// nbxBindingOf gives the descriptor of a class that another layer defines
// with only its name and superclasses, for the binding to add to; a binding
// registers it again (NBXClassRegistration) so that the registry sees the
// constructor it added.
//
// Threads: descriptors are built during static initialisation; invokers and
// factories keep no state, take no lock and run on the caller's thread.
#ifndef BINDINGS_BINDING_H
#define BINDINGS_BINDING_H

#include "bindings/binding_arguments.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/constructor_ex.h"
#include "object/reflection/method_ex.h"
#include "object/reflection/modifiers.h"
#include "object/reflection/reflection_exception.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The descriptor behind an accessor, for a binding to add to.
NBXClassEx& nbxBindingOf(NBXClass* type);

template <class Self>
class NBXBinding {
public:
  template <const auto& Operation, class Result, class... Arguments>
  static NBXMethodEx* method(const char* name, uint32_t modifiers = NBXModifiers::kInitial) {
    auto* method = new NBXMethodEx;  // lives as long as the process
    method->setName(name);
    method->setReturnType(Result::declaredClass());
    (method->addArgumentType(Arguments::declaredClass()), ...);
    method->setInvoker(&invoke<Operation, Result, Arguments...>);
    method->setModifiers(modifiers);
    return method;
  }

  static NBXConstructorEx* constructor() {
    auto* constructor = new NBXConstructorEx;  // lives as long as the process
    constructor->setFactory(&create);
    constructor->setModifiers(NBXModifiers::kInitial);
    return constructor;
  }

  template <const auto& Operation, class Result, class... Arguments>
  static NBXObject* invoke(NBXObject* self, int argumentCount, NBXObject** arguments) {
    static_assert(sizeof...(Arguments) <= 6, "positions are named up to args[5]");
    try {
      if (argumentCount != static_cast<int>(sizeof...(Arguments)))
        throw NBXInvalidArgumentCountException();
      return call<Operation, Result, Arguments...>(self, arguments,
                                                   std::index_sequence_for<Arguments...>());
    } catch (const std::bad_cast&) {
      throw NBXInvalidArgumentTypeException();
    }
  }

  static NBXObject* create(int argumentCount, NBXObject**) {
    try {
      if (argumentCount != 0) throw NBXInvalidArgumentCountException();
      return static_cast<NBXObject*>(new Self);
    } catch (const std::bad_cast&) {
      throw NBXInvalidArgumentTypeException();
    }
  }

private:
  template <const auto& Operation, class Result, class... Arguments, std::size_t... Position>
  static NBXObject* call(NBXObject* self, NBXObject** arguments,
                         std::index_sequence<Position...>) {
    (void)arguments;  // a method without arguments never reads the array
    // Braces convert the arguments left to right, in declared order.
    std::tuple<typename Arguments::Value...> values{
        Arguments::take(arguments[Position], static_cast<int>(Position))...};
    Self* target = dynamic_cast<Self*>(self);
    if (!target) throw NBXInvalidArgumentTypeException();
    if constexpr (std::is_same_v<Result, NBXNoResult>) {
      Operation(*target, std::get<Position>(values)...);
      return nullptr;
    } else {
      return Result::wrap(Operation(*target, std::get<Position>(values)...));
    }
  }
};

#endif
