' A level too large to send: its end fails with the framing's text, that
' level goes with its commands, and the channel's next commands leave. A
' title released or destroyed with such a level open still deletes its
' node. The server's side is oversized_level.vbs.expected.
Option Explicit
Dim failures : failures = 0
Sub expect(actual, expected, what)
  If actual <> expected Then
    WScript.Echo "FAILED: " & what & ": got " & actual & ", expected " & expected
    failures = failures + 1
  End If
End Sub

Const tooLong = "Communication error, Packet too long to send, "
Dim tm, t, other, gone, big
' A level of title holding a set too large to send.
Sub openLargeLevel(title)
  title.begin
  title.set "text", "String", big
End Sub
' After a call under On Error Resume Next that met such a level.
Sub expectTooLong(what)
  expect Left(Err.Description, Len(tooLong)), tooLong, what
  Err.Clear
End Sub

Set tm = CreateObject("QVVm6.TitleManager")
' Over the frame limit once sent.
big = "x"
Do While Len(big) < 6000000
  big = big & big
Loop
Set t = tm.createTitle("Big")
Set other = tm.createTitle("Other")
t.set "", "Visible", True
other.set "", "Visible", True

openLargeLevel t
On Error Resume Next
t.end
expectTooLong "the end of the level"
On Error Goto 0
t.set "text", "String", "small"
other.set "text", "String", "next"
t.begin
t.set "a", "Count", 1
t.end

' Released with such a level open: the failure goes to the log.
Set gone = tm.createTitle("Gone")
gone.set "", "Visible", True
openLargeLevel gone
Set gone = Nothing
other.set "text", "String", "after the release"

openLargeLevel t
On Error Resume Next
t.destroy
expectTooLong "destroy"
On Error Goto 0
other.set "text", "String", "after the destroy"
If failures = 0 Then WScript.Echo "oversized_level.vbs ok"
