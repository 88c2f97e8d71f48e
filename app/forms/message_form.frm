' MessageForm: one message and its OK button, shown modally. Every message of the program
' comes through here.
Begin Form MessageForm
   Caption     = "Tolvera Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5700
   Height      = 2010
   Begin Text3D Message
      Left        = 150
      Top         = 150
      Width       = 5400
      Height      = 960
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 2
      AlignHor    = 2
      Caption     = ""
   End
   Begin CommandButton OK
      Caption     = "OK"
      Default     = True
      Cancel      = True
      Left        = 2287
      Top         = 1260
      Width       = 1125
      Height      = 345
   End
End
