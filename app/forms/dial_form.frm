' DialForm: the number about to be dialled, which the user may still edit, the modem's state
' while the dial runs, and the serial port DC it dials through. Shown modally.
Begin Form DialForm
   Caption     = "Dial"
   BorderStyle = 3
   MaxButton   = False
   MinButton   = False
   Width       = 4200
   Height      = 2400
   Begin Label AboutLabel
      Caption     = "About to dial..."
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 150
      Width       = 3600
      Height      = 225
   End
   Begin SSPanel NumberPanel
      Left        = 150
      Top         = 420
      Width       = 3600
      Height      = 390
      BevelOuter  = 1
      BevelWidth  = 1
      BorderWidth = 1
      Begin TextBox DialNum
         Left        = 30
         Top         = 30
         Width       = 3540
         Height      = 330
         BorderStyle = 0
         FontBold    = False
         TabIndex    = 0
      End
   End
   Begin Label StatusLabel
      Caption     = "Modem Status:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 960
      Width       = 1140
      Height      = 225
   End
   Begin Label MR
      Caption     = ""
      BackColor   = &H00C0C0C0&
      FontBold    = True
      Left        = 1320
      Top         = 960
      Width       = 2430
      Height      = 225
   End
   Begin CommandButton DialButton
      Caption     = "&Dial"
      Default     = True
      Left        = 1410
      Top         = 1350
      Width       = 1125
      Height      = 345
      TabIndex    = 1
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 2625
      Top         = 1350
      Width       = 1125
      Height      = 345
      TabIndex    = 2
   End
   Begin MSComm DC
   End
   Begin Timer DialTimer
      Interval    = 100
      Enabled     = False
   End
End
