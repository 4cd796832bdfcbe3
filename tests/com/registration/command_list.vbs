' A command list recorded from VBScript: values of every script type, and
' the error texts a script sees.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Dim cl, v, first, second
Set cl = CreateObject("QVVm6.CommandList")
cl.set "a", "Visible", True
cl.set "a", "Count", 3
cl.set "a", "Ratio", 2.5
cl.set "a", "Text", "Hello"
v = 7
cl.set "a", "FromVariable", v
cl.createNode "Group", "x/y"
cl.beginTransaction
cl.endTransaction
first = cl.callback
second = cl.callback
expect second, first + 1, "callback ids"

On Error Resume Next
cl.set "a", "When", Now
expect Err.Number, &H80004005, "date value fails"
expect Err.Description, "Illegal Argument Exception, unsupported value type", "date value text"
Err.Clear
cl.createNode "Group", "//"
expect Err.Description, "Empty target address", "empty new address"
Err.Clear
cl.deleteNode ""
expect Err.Description, "Illegal Argument Exception, Empty node name", "empty node name"
Err.Clear
cl.preload "a"
expect Err.Number, 0, "a success after failures"
On Error Goto 0

If failures = 0 Then WScript.Echo "command_list.vbs ok"
WScript.Quit failures
